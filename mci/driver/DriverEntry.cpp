// The two entry points the module exports to the players' loader; everything else in the module
// stays hidden.
#include "mci/mci.h"

extern "C" __attribute__((visibility("default"))) MCIERROR
mciDriverSendCommand(MCIDEVICEID id, unsigned message, std::uintptr_t flags, std::uintptr_t params) {
    return mciSendCommandA(id, message, flags, params);
}

extern "C" __attribute__((visibility("default"))) bool mciDriverGetErrorString(MCIERROR code, char* buffer,
                                                                               unsigned size) {
    return mciGetErrorStringA(code, buffer, size);
}
