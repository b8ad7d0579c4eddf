/*
 * Fills a table of function pointers from libsystemd at run time, and hands it out only when every
 * symbol was found.
 */
#include "playercommon/SdBus.h"

#include <dlfcn.h>

#include <type_traits>

namespace {

bool Resolve(TSdBus& bus) {
    void* library = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return false;
    bool found = true;
    const auto take = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        found = found && function != nullptr;
    };
// Each listed name gives both the member and the symbol: open_user is filled from
// "sd_bus_open_user".
#define RESOLVE_FUNCTION(name) take(bus.name, "sd_bus_" #name);
    SD_BUS_FUNCTIONS_USED(RESOLVE_FUNCTION)
#undef RESOLVE_FUNCTION
    bus.objectVtableFormat = static_cast<const unsigned*>(dlsym(library, "sd_bus_object_vtable_format"));
    return found && bus.objectVtableFormat != nullptr; // the library stays loaded for the process
}

} // namespace

const TSdBus* TSdBus::Load() {
    static TSdBus bus;
    // Being static, this runs Resolve once, and a failure is remembered as well: later calls don't
    // try again.
    static const bool loaded = Resolve(bus);
    return loaded ? &bus : nullptr;
}
