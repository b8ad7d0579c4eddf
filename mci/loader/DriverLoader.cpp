// The entry points as the players link them: the module with the devices is loaded on the first
// request and every request is passed on to it. A module that cannot be loaded makes every
// request fail with MCIERR_CANNOT_LOAD_DRIVER, whose text says why.
#include <cstring>
#include <dlfcn.h>
#include <string>

#include "mci/mci.h"

namespace {

struct Driver {
    MCIERROR (*sendCommand)(MCIDEVICEID, unsigned, std::uintptr_t, std::uintptr_t) = nullptr;
    bool (*getErrorString)(MCIERROR, char*, unsigned) = nullptr;
    std::string failure;
};

Driver Load() {
    Driver driver;
    void* module = dlopen(MCI_DRIVER_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (module) {
        driver.sendCommand =
            reinterpret_cast<decltype(driver.sendCommand)>(dlsym(module, "mciDriverSendCommand"));
        driver.getErrorString =
            reinterpret_cast<decltype(driver.getErrorString)>(dlsym(module, "mciDriverGetErrorString"));
    }
    if (!driver.sendCommand || !driver.getErrorString) {
        const char* reason = dlerror();
        driver.failure = reason ? reason : MCI_DRIVER_MODULE;
        driver.sendCommand = nullptr;
    }
    return driver;
}

// Loaded once and kept for the life of the program, as its open devices live in it.
const Driver& TheDriver() {
    static const Driver driver = Load();
    return driver;
}

void CopyText(const std::string& text, char* buffer, unsigned size) {
    if (size == 0)
        return;
    const std::size_t length = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

} // namespace

MCIERROR mciSendCommandA(MCIDEVICEID id, unsigned message, std::uintptr_t flags, std::uintptr_t params) {
    const Driver& driver = TheDriver();
    return driver.sendCommand ? driver.sendCommand(id, message, flags, params) : MCIERR_CANNOT_LOAD_DRIVER;
}

bool mciGetErrorStringA(MCIERROR code, char* buffer, unsigned size) {
    const Driver& driver = TheDriver();
    if (code == MCIERR_CANNOT_LOAD_DRIVER) {
        CopyText("The audio devices cannot be loaded (" + driver.failure + ")", buffer, size);
        return true;
    }
    if (driver.getErrorString)
        return driver.getErrorString(code, buffer, size);
    CopyText("", buffer, size);
    return false;
}
