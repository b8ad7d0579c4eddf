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
    auto waveAudio = std::make_unique<SingleTrackDevice>(std::move(source));
    if (MCIERROR error = waveAudio->acquireOutput())
        return error;
    device = std::move(waveAudio);
    return 0;
}

} // namespace mci
