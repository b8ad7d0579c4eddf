#include "mci/cdaudio/OpenCdAudio.h"
#include "mci/ModuleDescriptor.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "mci/cdaudio/CdAudioDevice.h"
#include "mci/cdaudio/DriveChoice.h"
#include "mci/cdaudio/ImageDrive.h"

namespace mci {

namespace {

// How long an open waits for the disc already in the drive to be read: an image reads in a few
// milliseconds, so its figures are there when a player asks for them next. A real drive takes tens
// of milliseconds for its table of contents, and seconds when it spins the disc up, which no window
// may wait for: its open does not wait. Until it has been read the disc is "not ready", a player
// shows it once it is, and a play asked for meanwhile starts then.
constexpr std::chrono::milliseconds imageReadLimit{150};

// A disc image reads in milliseconds. MCI_CDAUDIO_SPINUP_MS gives a virtual drive the spin-up of a
// real one, each disc taking that long (at most 30 s) to read, to try the players against slow
// drives.
DiscLoader::ReadDisc loaderFor(const Drive& drive) {
    const char* setting = std::getenv("MCI_CDAUDIO_SPINUP_MS");
    const long ms = setting != nullptr ? std::strtol(setting, nullptr, 10) : 0;
    if (dynamic_cast<const ImageDrive*>(&drive) == nullptr || ms <= 0)
        return &DiscReader::open;
    const std::chrono::milliseconds spinUp{std::min(ms, 30000L)};
    return [spinUp](const Drive& image, std::unique_ptr<DiscReader>& reader, std::string& reason) {
        std::this_thread::sleep_for(spinUp);
        return DiscReader::open(image, reader, reason);
    };
}

} // namespace

// The device opens on a drive without a disc; only a missing drive fails it. The open waits (with
// a short deadline) for the disc in the drive to be read, since the players ask for its figures next.
MCIERROR openCdAudio(const char* element, std::unique_ptr<Device>& device) {
    std::unique_ptr<Drive> drive;
    if (MCIERROR error = chooseDrive(element, drive))
        return error;
    DiscLoader::ReadDisc loader = loaderFor(*drive);
    const bool image = drive->format() != DiscFormat::RealDrive;
    auto cd = std::make_unique<CdAudioDevice>(std::move(drive), std::move(loader));
    if (image)
        cd->settle(imageReadLimit);
    device = std::move(cd);
    return 0;
}

} // namespace mci

namespace {
const mci::DeviceOpener opener = &mci::openCdAudio;
} // namespace

// The module's opener, which the device table finds through the descriptor.
MCI_MODULE(cdaudio, "open", opener);
