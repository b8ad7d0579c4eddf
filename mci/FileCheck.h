// The checks every device that plays a file makes before handing the name to its decoder, so that
// a missing file, a folder and an unreadable file each give their own error.
#pragma once

#include "mci/mci.h"

namespace mci {

MCIERROR checkReadableFile(const char* path);

} // namespace mci
