// Time on an audio CD. The disc is read in sectors of 1/75 s: 588 stereo frames of 16-bit samples
// at 44,100 Hz, 2352 bytes. MSF (minutes, seconds, frames) counts sectors, which the CD itself
// calls frames, 75 to the second; MCI packs MSF and TMSF (a track, then MSF from its start) into
// one 32-bit value.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mci {

inline constexpr std::uint32_t sectorsPerSecond = 75;
inline constexpr int cdSampleRate = 44100;
inline constexpr int cdChannels = 2;
inline constexpr std::uint32_t framesPerSector = 588; // sample frames
inline constexpr std::size_t sectorBytes = 2352;

struct Msf {
    std::uint32_t minutes = 0;
    std::uint32_t seconds = 0;
    std::uint32_t frames = 0;
    bool operator==(const Msf&) const = default;
};

Msf msfOf(std::uint32_t sectors);
std::uint32_t sectorsOf(const Msf& msf);
// Seconds below 60 and frames below 75.
bool wellFormed(const Msf& msf);

std::uint32_t packMsf(const Msf& msf);
Msf unpackMsf(std::uint32_t packed);
std::uint32_t packTmsf(std::uint32_t track, const Msf& msf);
Msf unpackTmsfTime(std::uint32_t packed);

} // namespace mci
