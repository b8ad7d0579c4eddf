// The MIDI sequencer device ("sequencer"): plays a Standard MIDI File or a RIFF RMID file on the
// General MIDI synthesizer, in milliseconds, as one track.
#pragma once

#include "mci/Device.h"

namespace mci {

MCIERROR openSequencer(const char* element, std::unique_ptr<Device>& device);

} // namespace mci
