#include "mci/cdaudio/CueSheet.h"

#include <strings.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "mci/cdaudio/ImageDrive.h"

namespace mci {

namespace {

constexpr std::uintmax_t largestSheet = 1u << 20;

struct FileLine {
    std::string name, type;
};

// The FILE lines: FILE "name with spaces" TYPE, or FILE name TYPE.
std::vector<FileLine> fileLines(std::istream& sheet) {
    std::vector<FileLine> files;
    for (std::string line; std::getline(sheet, line);) {
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (strcasecmp(keyword.c_str(), "FILE") != 0)
            continue;
        words >> std::ws;
        FileLine file;
        if (words.peek() == '"') {
            words.get();
            std::getline(words, file.name, '"');
        } else {
            words >> file.name;
        }
        words >> file.type;
        files.push_back(file);
    }
    return files;
}

// The name in the sheet's folder, or the one name there that differs from it only in case.
std::string resolved(const std::filesystem::path& folder, const std::string& name) {
    const std::filesystem::path exact =
        std::filesystem::path(name).is_absolute() ? std::filesystem::path(name) : folder / name;
    std::error_code error;
    if (std::filesystem::exists(exact, error))
        return exact.string();
    const std::filesystem::path parent = exact.parent_path();
    const std::string leaf = exact.filename().string();
    for (const auto& entry : std::filesystem::directory_iterator(parent, error))
        if (strcasecmp(entry.path().filename().c_str(), leaf.c_str()) == 0)
            return entry.path().string();
    return exact.string();
}

} // namespace

CueData cueDataOf(const std::string& sheet) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(sheet, error);
    if (error || size > largestSheet)
        return {};
    std::ifstream in(sheet);
    const std::vector<FileLine> files = fileLines(in);
    if (files.empty())
        return {binPathFor(sheet), true};
    const std::filesystem::path folder = std::filesystem::path(sheet).parent_path();
    return {resolved(folder, files.front().name),
            files.size() == 1 && strcasecmp(files.front().type.c_str(), "BINARY") == 0};
}

} // namespace mci
