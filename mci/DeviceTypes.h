// The device types this layer knows: each by its name, the file name extensions it plays when an
// element is opened without a type, and the module whose opener opens it. A module names its
// opener as the entry of its descriptor (see Modules.h).
#pragma once

#include <initializer_list>
#include <string_view>

#include "mci/Device.h"

namespace mci {

struct DeviceType {
    const char* name;
    std::initializer_list<const char*> extensions; // with the dot
    const char* module;
};

// The function that opens devices of this type, from its module (loaded on the first call); null
// when the module cannot be loaded.
DeviceOpener openerOf(const DeviceType& type);

// Both return null when no type matches. Names and extensions match regardless of case.
const DeviceType* deviceTypeNamed(std::string_view name);
const DeviceType* deviceTypeForFile(std::string_view path);
// Whether the name is one of the media control interface's other device types (video, tape,
// scanner, ...), which this layer knows of but has no driver for.
bool typeWithoutDriver(std::string_view name);

} // namespace mci
