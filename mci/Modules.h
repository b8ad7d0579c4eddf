// The parts of the layer that need audio libraries live in modules of their own, loaded on first
// use: one per device type (cdaudio, waveaudio, sequencer) and one per sound output (pulse, sdl).
// Opening a CD thus loads libcdio and nothing else, and no output library is loaded before the
// first play. A module is libmci<name>.so beside the library that holds this code, and stays
// loaded for the life of the process, as the devices and outputs it creates live in it.
#pragma once

#include <string>

namespace mci {

// A module's entry, or why it cannot be had (naming the module's file).
struct ModuleEntry {
    const void* address = nullptr;
    std::string failure;
};

// The entry of module name (its descriptor, ModuleDescriptor.h), which must be of this kind and
// built with this layer's build identity.
ModuleEntry moduleEntry(const char* name, const char* kind);

// The constant a module's entry points to (a function pointer: a device type's opener, an output's
// factory), or a null one when it cannot be had.
template <class Entry> Entry moduleConstant(const char* name, const char* kind) {
    const ModuleEntry entry = moduleEntry(name, kind);
    return entry.address ? *static_cast<const Entry*>(entry.address) : Entry{};
}

// Why the last module that could not be loaded failed, naming its file; empty when none failed.
// The media control interface's error text for MCIERR_CANNOT_LOAD_DRIVER tells it: the text is
// asked for by code alone, after the request that failed has returned.
std::string moduleFailure();

} // namespace mci
