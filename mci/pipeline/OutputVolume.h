// The volume of the program's sound output, one for every device: what MCI_SET_VOLUME sets and
// MCI_STATUS_VOLUME answers, in thousandths (1000: as the piece is). It is kept for the run and
// given to every stream the outputs open. The output in use applies a change at once (its
// listener: the stream's volume on the sound server, or the samples' gain), and tells of a change
// made outside the program (a mixer turning the stream down), which raises the change signal.
//
// Any thread may call these: the value is atomic, and the listener is called under a lock of its
// own, which nothing else holds while it calls an output.
#pragma once

#include <cstdint>
#include <functional>

namespace mci {

inline constexpr std::uint32_t fullVolume = 1000;

std::uint32_t outputVolume();
// A request's new volume (clamped to 0..1000), given to the output's listener.
void setOutputVolume(std::uint32_t thousandths);
// The output found the volume changed outside the program: kept, and the change signalled.
void outputVolumeChangedOutside(std::uint32_t thousandths);
// The output module that plays sets its listener when it is loaded.
void setOutputVolumeListener(std::function<void(std::uint32_t)> listener);

} // namespace mci
