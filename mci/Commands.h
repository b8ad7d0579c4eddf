// The command layer behind mciSendCommandA: checks a request's flags, reads its parameter record
// and carries it out on the device table or on one device.
#pragma once

#include <cstdint>
#include <optional>

#include "mci/Device.h"
#include "mci/DeviceTable.h"
#include "mci/mci.h"

namespace mci {

// MCIERR_UNRECOGNIZED_COMMAND for an unknown request, MCIERR_UNSUPPORTED_FLAG for a flag that
// does not belong to it.
MCIERROR checkRequest(unsigned message, std::uintptr_t flags);

// MCI_OPEN: chooses the device type, refuses an open the table does not admit, opens the device
// and records it. A failed open leaves nothing open.
MCIERROR openCommand(DeviceTable& devices, std::uintptr_t flags, std::uintptr_t params);

// Every request other than MCI_OPEN and MCI_CLOSE, on the open device id, with its notification.
MCIERROR deviceCommand(Device& device, MCIDEVICEID id, unsigned message, std::uintptr_t flags,
                       std::uintptr_t params);

// Where a request's notification goes, when it asks for one (MCI_NOTIFY).
std::optional<NotifyTarget> notifyTarget(MCIDEVICEID id, std::uintptr_t flags, std::uintptr_t params);

// MCI_SET_VOLUME and MCI_STATUS_VOLUME, which no device answers on its own: the program's output
// volume. MCIERR_UNSUPPORTED_FUNCTION for any other request (the only ones MCI_ALL_DEVICE_ID takes).
MCIERROR volumeRequest(unsigned message, std::uintptr_t flags, std::uintptr_t params);

} // namespace mci
