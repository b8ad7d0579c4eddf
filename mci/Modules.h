// The parts of the layer that need audio libraries live in modules of their own, loaded on first
// use: one per device type (cdaudio, waveaudio, sequencer) and one per sound output (pulse, sdl).
// Opening a CD thus loads libcdio and nothing else, and no output library is loaded before the
// first play. A module is libmci<name>.so beside the library that holds this code, and stays
// loaded for the life of the process, as the devices and outputs it creates live in it.
#pragma once

#include <string>

namespace mci {

// The address of the entry symbol in module name, or null when the module or the symbol cannot be
// had (moduleFailure() then says why).
void* moduleEntry(const char* name, const char* symbol);

// The constant a module exports as mci_<name>_<kind> (a function pointer: a device type's opener,
// an output's factory), or a null one when it cannot be had.
template <class Entry> Entry moduleConstant(const char* name, const char* kind) {
    const std::string symbol = std::string("mci_") + name + "_" + kind;
    const void* entry = moduleEntry(name, symbol.c_str());
    return entry ? *static_cast<const Entry*>(entry) : Entry{};
}

// Why the last module that could not be loaded failed, naming its file; empty when none failed.
std::string moduleFailure();

} // namespace mci
