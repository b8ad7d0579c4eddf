/*
 * Keeps the open devices in a map that owns them, so erasing an entry destroys its device. admits
 * only judges an open and add does not repeat its test, so admits has to be asked first.
 */
#include "mci/DeviceTable.h"

#include <limits>

namespace mci {

MCIERROR DeviceTable::admits(const std::string& typeName, bool shareable) const {
    for (const auto& [id, entry] : entries_)
        if (entry.typeName == typeName && !(shareable && entry.shareable))
            return MCIERR_DEVICE_OPEN;
    return 0;
}

MCIERROR DeviceTable::add(std::unique_ptr<Device> device, const std::string& typeName, bool shareable,
                          MCIDEVICEID& id) {
    const MCIDEVICEID free = freeId();
    // With no identifier free, the device passed in is destroyed on return and id is left
    // untouched.
    if (free == 0)
        return MCIERR_TOO_MANY_DEVICES;
    entries_.emplace(free, Entry{std::move(device), typeName, shareable});
    lastId_ = free;
    id = free;
    return 0;
}

Device* DeviceTable::find(MCIDEVICEID id) const {
    const auto found = entries_.find(id);
    return found == entries_.end() ? nullptr : found->second.device.get();
}

bool DeviceTable::remove(MCIDEVICEID id) {
    return entries_.erase(id) == 1;
}

// The first identifier after the last one given that is not in use, wrapping round and skipping 0;
// 0 when all are in use.
MCIDEVICEID DeviceTable::freeId() const {
    constexpr unsigned idCount = std::numeric_limits<MCIDEVICEID>::max();
    MCIDEVICEID candidate = lastId_;
    for (unsigned tried = 0; tried < idCount; ++tried) {
        // Steps through 1 to 65535: after 7 comes 7 % 65535 + 1 = 8, and after 65535 comes 0 + 1 =
        // 1.
        candidate = static_cast<MCIDEVICEID>(candidate % idCount + 1);
        if (!entries_.contains(candidate))
            return candidate;
    }
    return 0;
}

} // namespace mci
