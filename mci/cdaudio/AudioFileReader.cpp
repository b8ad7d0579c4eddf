/*
 * Words an audio format for people: 48000, "24-bit" and 6 channels give "48000 Hz 24-bit 6
 * channels".
 */
#include "mci/cdaudio/AudioFileReader.h"

namespace mci {

std::string audioFormatText(int rate, const std::string& samples, int channels) {
    const std::string layout = channels == 1   ? "mono"
                               : channels == 2 ? "stereo"
                                               : std::to_string(channels) + " channels";
    return std::to_string(rate) + " Hz " + samples + " " + layout;
}

} // namespace mci
