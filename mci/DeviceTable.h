// The open devices, by identifier. Identifiers are 16-bit and never 0; a new device takes the
// next free identifier after the last one given, so a closed device's identifier is not reused
// at once. A device type is shared only between opens that all asked to share it.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "mci/Device.h"

namespace mci {

class DeviceTable {
  public:
    // 0, or MCIERR_DEVICE_OPEN when an open of typeName with this shareability must be refused.
    MCIERROR admits(const std::string& typeName, bool shareable) const;
    // Takes the device and gives it an identifier; MCIERR_TOO_MANY_DEVICES when none is free.
    MCIERROR add(std::unique_ptr<Device> device, const std::string& typeName, bool shareable,
                 MCIDEVICEID& id);
    Device* find(MCIDEVICEID id) const;
    // Closes the device (stopping what it plays); false when no device has that identifier.
    bool remove(MCIDEVICEID id);
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::unique_ptr<Device> device;
        std::string typeName;
        bool shareable;
    };

    MCIDEVICEID freeId() const;

    std::map<MCIDEVICEID, Entry> entries_;
    MCIDEVICEID lastId_ = 0;
};

} // namespace mci
