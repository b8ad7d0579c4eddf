#include "mci/waveaudio/WaveAudioDevice.h"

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

// The module's opener, which the device table finds by this name.
extern "C" const mci::DeviceOpener mci_waveaudio_open = &mci::openWaveAudio;
