#include "mci/Modules.h"

#include <dlfcn.h>

#include <cstring>
#include <mutex>

#include "mci/ModuleDescriptor.h"

namespace mci {

namespace {

std::mutex failureLock;
std::string lastFailure;

void recordFailure(const std::string& why) {
    std::lock_guard<std::mutex> lock(failureLock);
    lastFailure = why;
}

// Something of this file that no other library can stand in for (the address of an exported
// function may be another copy's), to ask the loader which library holds this code.
const char thisLibrary = 0;

// The folder of the library this code was linked into, with its slash.
std::string moduleFolder() {
    Dl_info info{};
    if (dladdr(&thisLibrary, &info) == 0 || info.dli_fname == nullptr)
        return {};
    const std::string self = info.dli_fname;
    const std::size_t slash = self.find_last_of('/');
    return slash == std::string::npos ? std::string() : self.substr(0, slash + 1);
}

// Loads module name and checks its descriptor. A module loaded before (or linked in as a
// dependency) is the same file, so dlopen hands back the copy already in the process.
ModuleEntry findEntry(const char* name, const char* kind) {
    const std::string path = moduleFolder() + "libmci" + name + ".so";
    void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (module == nullptr) {
        const char* reason = dlerror();
        return {nullptr, reason ? reason : path};
    }
    const std::string symbol = std::string("mci_module_") + name;
    const auto* descriptor = static_cast<const ModuleDescriptor*>(dlsym(module, symbol.c_str()));
    if (descriptor == nullptr)
        return {nullptr, path + ": no " + symbol};
    if (std::strcmp(descriptor->buildId, MCI_BUILD_ID) != 0)
        return {nullptr, path + ": built apart from this layer (build " + descriptor->buildId +
                             ", expected " + MCI_BUILD_ID + ")"};
    if (std::strcmp(descriptor->kind, kind) != 0)
        return {nullptr, path + ": its entry is \"" + descriptor->kind + "\", not \"" + kind + "\""};
    return {descriptor->entry, {}};
}

} // namespace

ModuleEntry moduleEntry(const char* name, const char* kind) {
    ModuleEntry entry = findEntry(name, kind);
    if (!entry.address)
        recordFailure(entry.failure);
    return entry;
}

std::string moduleFailure() {
    std::lock_guard<std::mutex> lock(failureLock);
    return lastFailure;
}

} // namespace mci
