// The command entry point and the one table of open devices it works on. Requests come from one
// thread (the programs' GUI thread); devices run their own threads behind it.
#include "mci/Commands.h"
#include "mci/mci.h"

MCIERROR mciSendCommandA(MCIDEVICEID id, unsigned message, std::uintptr_t flags, std::uintptr_t params) {
    static mci::DeviceTable devices;
    if (MCIERROR error = mci::checkRequest(message, flags))
        return error;
    if (message == MCI_OPEN)
        return mci::openCommand(devices, flags, params);
    if (message == MCI_CLOSE)
        return devices.remove(id) ? 0 : MCIERR_INVALID_DEVICE_ID;
    mci::Device* device = devices.find(id);
    if (device == nullptr)
        return MCIERR_INVALID_DEVICE_ID;
    return mci::deviceCommand(*device, message, flags, params);
}
