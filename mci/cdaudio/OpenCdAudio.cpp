#include "mci/cdaudio/OpenCdAudio.h"

#include "mci/cdaudio/CdAudioDevice.h"
#include "mci/cdaudio/DriveChoice.h"

namespace mci {

namespace {

// How long an open waits for the disc already in the drive to be read: a real drive spinning up
// takes a few seconds.
constexpr std::chrono::seconds discReadLimit{10};

} // namespace

// The device opens on a drive without a disc; only a missing drive fails it. The open waits (with
// a deadline) for the disc in the drive to be read, since the players ask for its figures next.
MCIERROR openCdAudio(const char* element, std::unique_ptr<Device>& device) {
    std::unique_ptr<Drive> drive;
    if (MCIERROR error = chooseDrive(element, drive))
        return error;
    auto cd = std::make_unique<CdAudioDevice>(std::move(drive));
    cd->settle(discReadLimit);
    device = std::move(cd);
    return 0;
}

} // namespace mci

// The module's opener, which the device table finds by this name.
extern "C" const mci::DeviceOpener mci_cdaudio_open = &mci::openCdAudio;
