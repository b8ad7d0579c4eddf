// File names from what desktops hand over: a text/uri-list (a drop from a file manager; one URI a
// line, CR LF or LF, lines starting with # are comments) or one URI. Only local files count:
// file:///path and file://localhost/path with their %XX escapes undone, and plain absolute paths;
// other schemes and hosts are left out. And the address of a file, to hand one over.
#pragma once

#include <optional>
#include <string>
#include <vector>

std::vector<std::string> FilesOfUriList(const std::string& list);

// The local file a URI names; none for another scheme or host, or a broken escape.
std::optional<std::string> FileOfUri(const std::string& uri);

// The other way: file:// and the absolute path, with what an address cannot hold escaped.
std::string UriOfFile(const std::string& path);
