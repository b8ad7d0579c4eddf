// What a module of the media layer exports, once: mci_module_<name>, naming the kind of its entry
// (a device type's opener "open", an output's factory "output", a checked reader's factory
// "reader"), the entry's address, and the build identity of the layer headers it was built with.
// The loader (Modules.h) refuses a module built apart from the layer that loads it: C++ classes
// and std::unique_ptr cross between them, and would not match.
#pragma once

#include "mci/BuildId.h"

namespace mci {

struct ModuleDescriptor {
    const char* buildId;
    const char* kind;
    const void* entry;
};

} // namespace mci

// Exports module <name>'s descriptor for its entry constant (a function pointer of the kind's type).
#define MCI_MODULE(name, kind, entry)                                                                        \
    extern "C" const mci::ModuleDescriptor mci_module_##name = {MCI_BUILD_ID, kind, &(entry)}
