/*
 * Turns file URIs into paths and back. FilesOfUriList cuts a list into lines and passes them to
 * FileOfUri, which checks scheme and host before Unescaped decodes the path; entries that yield no
 * file are dropped while the rest are kept. UriOfFile does the reverse, byte by byte.
 */
#include "UriList.h"

#include <cctype>
#include <cstring>
#include <strings.h>

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Undoes %XX escapes; none when one is broken or stands for a zero byte.
std::optional<std::string> Unescaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text, so "%4" at the end counts as broken. "%2F" gives 2
        // * 16 + 15 = 47, a slash.
        const int high = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
        if (high < 0 || low < 0 || (high == 0 && low == 0))
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

} // namespace

std::optional<std::string> FileOfUri(const std::string& uri) {
    // A plain path is returned as it is: a % in it is part of the name, not an escape.
    if (uri.starts_with('/'))
        return uri;
    if (uri.size() < 7 || strncasecmp(uri.c_str(), "file://", 7) != 0)
        return std::nullopt;
    const std::size_t path = uri.find('/', 7);
    if (path == std::string::npos)
        return std::nullopt;
    const std::string host = uri.substr(7, path - 7);
    if (!host.empty() && strcasecmp(host.c_str(), "localhost") != 0)
        return std::nullopt;
    return Unescaped(uri.substr(path));
}

std::string UriOfFile(const std::string& path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : path) {
        // Unsigned, because isalnum is undefined for negative values and the shift below must give
        // 0 to 15: byte 0xC3 becomes %C3.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::strchr("/-._~!$&'()*+,;=:@", c) != nullptr) {
            uri += c;
        } else {
            uri += '%';
            uri += hex[byte >> 4];
            uri += hex[byte & 0xF];
        }
    }
    return uri;
}

std::vector<std::string> FilesOfUriList(const std::string& list) {
    std::vector<std::string> files;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find('\n', start);
        if (end == std::string::npos)
            end = list.size();
        std::string line = list.substr(start, end - start);
        // Steps over the line feed; after a last line without one, this passes the end and stops
        // the loop.
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        if (std::optional<std::string> file = FileOfUri(line))
            files.push_back(std::move(*file));
    }
    return files;
}
