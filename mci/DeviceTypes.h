// The device types this layer knows: each by its name, the file name extensions it plays when an
// element is opened without a type, and the function that opens it.
#pragma once

#include <initializer_list>
#include <string_view>

#include "mci/Device.h"

namespace mci {

struct DeviceType {
    const char* name;
    std::initializer_list<const char*> extensions; // with the dot
    DeviceOpener open;                             // null while the type is not available
};

// Both return null when no type matches. Names and extensions match regardless of case.
const DeviceType* deviceTypeNamed(std::string_view name);
const DeviceType* deviceTypeForFile(std::string_view path);

} // namespace mci
