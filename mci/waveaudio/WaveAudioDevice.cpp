#include "mci/waveaudio/WaveAudioDevice.h"
#include "mci/ModuleDescriptor.h"

#include "mci/FileCheck.h"
#include "mci/pipeline/SingleTrackDevice.h"
#include "mci/waveaudio/SndfileSource.h"

namespace mci {

MCIERROR openWaveAudio(const char* element, std::unique_ptr<Device>& device) {
    if (MCIERROR error = checkReadableFile(element))
        return error;
    std::unique_ptr<Source> source;
    if (MCIERROR error = SndfileSource::open(element, source))
        return error;
    device = std::make_unique<SingleTrackDevice>(std::move(source));
    return 0;
}

} // namespace mci

namespace {
const mci::DeviceOpener opener = &mci::openWaveAudio;
} // namespace

// The module's opener, which the device table finds through the descriptor.
MCI_MODULE(waveaudio, "open", opener);
