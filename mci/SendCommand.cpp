// The command entry point and the one table of open devices it works on. Requests come from one
// thread (the programs' GUI thread); devices run their own threads behind it.
#include "mci/Commands.h"
#include "mci/mci.h"

MCIERROR mciSendCommandA(MCIDEVICEID id, unsigned message, std::uintptr_t flags, std::uintptr_t params) {
    static mci::DeviceTable devices;
    if (MCIERROR error = mci::checkRequest(message, flags))
        return error;
    if (message == MCI_OPEN) {
        const MCIERROR error = mci::openCommand(devices, flags, params);
        if (error == 0 && (flags & MCI_NOTIFY))
            mci::postNotification(
                *mci::notifyTarget(reinterpret_cast<MCI_OPEN_PARMSA*>(params)->wDeviceID, flags, params),
                MCI_NOTIFY_SUCCESSFUL);
        return error;
    }
    if (message == MCI_CLOSE) {
        if (!devices.remove(id))
            return MCIERR_INVALID_DEVICE_ID;
        if (const auto notify = mci::notifyTarget(id, flags, params))
            mci::postNotification(*notify, MCI_NOTIFY_SUCCESSFUL);
        return 0;
    }
    if (id == MCI_ALL_DEVICE_ID) {
        const MCIERROR error = mci::volumeRequest(message, flags, params);
        if (const auto notify = mci::notifyTarget(id, flags, params); error == 0 && notify)
            mci::postNotification(*notify, MCI_NOTIFY_SUCCESSFUL);
        return error;
    }
    mci::Device* device = devices.find(id);
    if (device == nullptr)
        return MCIERR_INVALID_DEVICE_ID;
    return mci::deviceCommand(*device, id, message, flags, params);
}
