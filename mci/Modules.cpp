#include "mci/Modules.h"

#include <dlfcn.h>
#include <mutex>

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

} // namespace

void* moduleEntry(const char* name, const char* symbol) {
    const std::string path = moduleFolder() + "libmci" + name + ".so";
    // A module loaded before (or linked in as a dependency) is the same file, so dlopen hands
    // back the copy already in the process.
    void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (module == nullptr) {
        const char* reason = dlerror();
        recordFailure(reason ? reason : path);
        return nullptr;
    }
    void* entry = dlsym(module, symbol);
    if (entry == nullptr)
        recordFailure(path + ": no " + symbol);
    return entry;
}

std::string moduleFailure() {
    std::lock_guard<std::mutex> lock(failureLock);
    return lastFailure;
}

} // namespace mci
