// libFuzzer target of the picture reader's own part (vcl/Resources.cpp's XpmLines and the layout
// check of vcl/XpmImage.cpp): the XPM text is cut into its quoted lines, and the lines are either
// laid out as a picture FLTK can read without reading past them, or refused with EReadError.
// FLTK's own reading is not fuzzed here: it needs the display. Built and run by run-vcl-fuzz.sh.
#include <cstdint>
#include <string_view>

#include "vcl/Resources.h"
#include "vcl/detail/XpmImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        CheckXpmLayout(XpmLines(std::string_view(reinterpret_cast<const char*>(data), size)));
    } catch (const EReadError&) {
    }
    return 0;
}

// This target holds no resources of its own.
const TResourceEntry ModuleResources[] = {{nullptr, nullptr, nullptr, 0}};
