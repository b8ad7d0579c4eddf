// Opens the CD audio device ("CDAudio") on the drive the element names, else on the drive in
// MCI_CDAUDIO_DEVICE, else on the system's default drive (see DriveChoice.h).
#pragma once

#include "mci/Device.h"

namespace mci {

MCIERROR openCdAudio(const char* element, std::unique_ptr<Device>& device);

} // namespace mci
