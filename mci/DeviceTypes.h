// The device types this layer knows: each by its name, the file name extensions it plays when an
// element is opened without a type, and the function that opens it.
#pragma once

#include <string_view>

#include "mci/Device.h"

namespace mci {

struct DeviceType {
    const char* name;
    const char* extensions[2]; // lower case, with the dot; unused ones are null
    DeviceOpener open;         // null while the type is not available
};

// Both return null when no type matches. Names and extensions match regardless of case.
const DeviceType* deviceTypeNamed(std::string_view name);
const DeviceType* deviceTypeForFile(std::string_view path);

} // namespace mci
