#include "mci/cdaudio/OpenCdAudio.h"

#include "mci/cdaudio/CdAudioDevice.h"
#include "mci/cdaudio/DriveChoice.h"
#include "mci/pipeline/AudioOutput.h"

namespace mci {

// The device opens on a drive without a disc; only a missing drive or audio output fails it.
MCIERROR openCdAudio(const char* element, std::unique_ptr<Device>& device) {
    std::unique_ptr<Drive> drive;
    if (MCIERROR error = chooseDrive(element, drive))
        return error;
    AudioOutput output;
    if (MCIERROR error = output.acquire({cdSampleRate, cdChannels, SampleType::Int16}))
        return error;
    device = std::make_unique<CdAudioDevice>(std::move(drive));
    return 0;
}

} // namespace mci
