/*
 * Finds resources by scanning the module's table in order for an exact match of name and type, and
 * pulls the quoted lines out of XPM source text.
 */
#include "Resources.h"

#include <cstring>

#include "SysUtils.h"

namespace {

const TResourceEntry* Find(const std::string& name, const std::string& type) {
    for (const TResourceEntry* e = ModuleResources; e->name; ++e)
        if (name == e->name && type == e->type)
            return e;
    return nullptr;
}

} // namespace

bool HasResource(const std::string& name, const std::string& type) {
    return Find(name, type) != nullptr;
}

std::string_view FindResourceData(const std::string& name, const std::string& type) {
    const TResourceEntry* e = Find(name, type);
    if (!e)
        throw EResNotFound("Resource " + name + " not found");
    // The view points at the table's own bytes: nothing is copied, and its length comes from the
    // entry, not from a terminator.
    return {reinterpret_cast<const char*>(e->data), e->size};
}

// An XPM file is C source: its lines are the string literals in order; comments are skipped.
std::vector<std::string> XpmLines(std::string_view source) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source.compare(i, 2, "/*") == 0) {
            const std::size_t end = source.find("*/", i + 2);
            if (end == std::string_view::npos)
                break;
            // Lands on the closing slash, which the loop's ++i then steps over.
            i = end + 1;
        } else if (source[i] == '"') {
            const std::size_t end = source.find('"', i + 1);
            // An unclosed literal ends the scan; the lines found before it are still returned.
            if (end == std::string_view::npos)
                break;
            lines.emplace_back(source.substr(i + 1, end - i - 1));
            i = end;
        }
    }
    return lines;
}
