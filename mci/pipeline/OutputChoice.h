// Which sound output plays: SDL_AUDIODRIVER set in the environment chooses SDL with that driver
// (the tests use SDL's disk and dummy drivers that way). Otherwise the output talks to the sound
// server through libpulse, which serves PulseAudio and PipeWire desktops alike; when no server
// answers (plain ALSA), SDL picks what it can. Each output lives in a module of its own, loaded
// here on the first play.
#pragma once

#include <memory>

#include "mci/mci.h"
#include "mci/pipeline/OutputBackend.h"

namespace mci {

// A backend made ready for format (see OutputBackend::acquire); MCIERR_NO_AUDIO_OUTPUT when no
// output of any kind can be had. Runs for a transport's worker, never on the requesting thread:
// connecting may take the server's answer time.
MCIERROR chooseOutput(const AudioFormat& format, std::unique_ptr<OutputBackend>& chosen);

} // namespace mci
