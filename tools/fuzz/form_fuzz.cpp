// libFuzzer target of the form-description reader (vcl/FormText.cpp). A description either reads or
// is refused with EReadError naming a line; one that reads gives objects with a name and a class,
// and lines that never go back. Built and run by run-vcl-fuzz.sh.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "FuzzCheck.h"
#include "vcl/FormText.h"

namespace {

void check(const TFormObject& object, int parentLine) {
    require(!object.Name.empty() && !object.ClassName.empty(), "an object without a name or class");
    require(object.Line >= parentLine, "a child before its parent");
    for (const TFormObject& child : object.Children)
        check(child, object.Line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        check(ParseFormText(std::string_view(reinterpret_cast<const char*>(data), size)), 1);
    } catch (const EReadError& e) {
        require(std::string_view(e.what()).find("line ") != std::string_view::npos,
                "an error without its line");
    }
    return 0;
}
