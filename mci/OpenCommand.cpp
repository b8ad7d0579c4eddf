/*
 * Turns an open request into a device in the table through steps that can each refuse it: choose
 * the type, get its opener, ask the table whether it admits the device, run the opener, add the
 * result. The first error ends the request, so the table receives a device only after its opener
 * has succeeded.
 */
#include "mci/Commands.h"
#include "mci/DeviceTypes.h"

namespace mci {

namespace {

// By the type name when one is given, else by the element's extension.
MCIERROR chooseType(std::uintptr_t flags, const MCI_OPEN_PARMSA& parms, const DeviceType*& type) {
    if (flags & MCI_OPEN_TYPE) {
        if (parms.lpstrDeviceType == nullptr)
            return MCIERR_MISSING_PARAMETER;
        type = deviceTypeNamed(parms.lpstrDeviceType);
        if (type == nullptr)
            return typeWithoutDriver(parms.lpstrDeviceType) ? MCIERR_DEVICE_NOT_INSTALLED
                                                            : MCIERR_INVALID_DEVICE_NAME;
        return 0;
    }
    if (!(flags & MCI_OPEN_ELEMENT) || parms.lpstrElementName == nullptr)
        return MCIERR_MISSING_PARAMETER;
    type = deviceTypeForFile(parms.lpstrElementName);
    return type ? 0 : MCIERR_EXTENSION_NOT_FOUND;
}

} // namespace

MCIERROR openCommand(DeviceTable& devices, std::uintptr_t flags, std::uintptr_t params) {
    auto* parms = reinterpret_cast<MCI_OPEN_PARMSA*>(params);
    if (parms == nullptr)
        return MCIERR_MISSING_PARAMETER;
    const DeviceType* type = nullptr;
    if (MCIERROR error = chooseType(flags, *parms, type))
        return error;
    const DeviceOpener open = openerOf(*type);
    if (open == nullptr)
        return MCIERR_CANNOT_LOAD_DRIVER;
    const bool shareable = (flags & MCI_OPEN_SHAREABLE) != 0;
    // Asked before the opener runs, so a refused open creates no device.
    if (MCIERROR error = devices.admits(type->name, shareable))
        return error;
    std::unique_ptr<Device> device;
    // Without MCI_OPEN_ELEMENT the name in parms is ignored and the opener gets null.
    const char* element = (flags & MCI_OPEN_ELEMENT) ? parms->lpstrElementName : nullptr;
    if (MCIERROR error = open(element, device))
        return error;
    return devices.add(std::move(device), type->name, shareable, parms->wDeviceID);
}

} // namespace mci
