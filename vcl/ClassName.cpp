/*
 * Demangles a type's runtime name into its C++ spelling.
 */
#include "ClassName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

std::string ClassNameOf(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so free releases it.
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? name.get() : type.name();
}
