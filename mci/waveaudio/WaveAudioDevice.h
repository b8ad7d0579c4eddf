// The waveform audio device ("waveaudio"): plays an audio file through libsndfile, in
// milliseconds, as one track.
#pragma once

#include "mci/Device.h"

namespace mci {

MCIERROR openWaveAudio(const char* element, std::unique_ptr<Device>& device);

} // namespace mci
