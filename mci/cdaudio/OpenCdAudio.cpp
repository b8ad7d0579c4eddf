#include "mci/cdaudio/OpenCdAudio.h"

#include "mci/cdaudio/CdAudioDevice.h"
#include "mci/cdaudio/DriveChoice.h"

namespace mci {

// The device opens on a drive without a disc; only a missing drive fails it.
MCIERROR openCdAudio(const char* element, std::unique_ptr<Device>& device) {
    std::unique_ptr<Drive> drive;
    if (MCIERROR error = chooseDrive(element, drive))
        return error;
    device = std::make_unique<CdAudioDevice>(std::move(drive));
    return 0;
}

} // namespace mci

// The module's opener, which the device table finds by this name.
extern "C" const mci::DeviceOpener mci_cdaudio_open = &mci::openCdAudio;
