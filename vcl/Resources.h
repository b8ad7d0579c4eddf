// Resources compiled into the executable: its form descriptions, pictures, icon and cursor.
// The build generates the table ModuleResources for each executable from resources/.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct TResourceEntry {
    const char* name; // "TFORM1", "MAINICON", "SCOPE", "PLAY", ...
    const char* type; // the file's extension in upper case: "DFM", "XPM"
    const unsigned char* data;
    std::size_t size;
};

extern const TResourceEntry ModuleResources[]; // ends with an entry whose name is nullptr

// The resource's bytes; throws EResNotFound when the executable has no such resource.
std::string_view FindResourceData(const std::string& name, const std::string& type);
bool HasResource(const std::string& name, const std::string& type);
// The lines of an XPM picture held as a resource, as FLTK's pixmap reader takes them.
std::vector<std::string> XpmLines(std::string_view xpmSource);
