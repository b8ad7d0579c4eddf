/*
 * Splits sector counts into minutes, seconds and frames, joins them again, and packs them into
 * 32-bit values through the MCI macros.
 */
#include "mci/cdaudio/CdTime.h"

#include "mci/mci.h"

namespace mci {

namespace {

constexpr std::uint32_t secondsPerMinute = 60;

} // namespace

// 10000 sectors are 133 s with 25 left over, so 2:13:25; minutes do not wrap into hours.
Msf msfOf(std::uint32_t sectors) {
    const std::uint32_t seconds = sectors / sectorsPerSecond;
    return {seconds / secondsPerMinute, seconds % secondsPerMinute, sectors % sectorsPerSecond};
}

std::uint32_t sectorsOf(const Msf& msf) {
    return (msf.minutes * secondsPerMinute + msf.seconds) * sectorsPerSecond + msf.frames;
}

// sectorsOf makes no such check: it would count 0:00:80 as the same sector as 0:01:05. Minutes
// have no limit here.
bool wellFormed(const Msf& msf) {
    return msf.seconds < secondsPerMinute && msf.frames < sectorsPerSecond;
}

std::uint32_t packMsf(const Msf& msf) {
    return MCI_MAKE_MSF(msf.minutes, msf.seconds, msf.frames);
}

Msf unpackMsf(std::uint32_t packed) {
    return {MCI_MSF_MINUTE(packed), MCI_MSF_SECOND(packed), MCI_MSF_FRAME(packed)};
}

std::uint32_t packTmsf(std::uint32_t track, const Msf& msf) {
    return MCI_MAKE_TMSF(track, msf.minutes, msf.seconds, msf.frames);
}

Msf unpackTmsfTime(std::uint32_t packed) {
    return {MCI_TMSF_MINUTE(packed), MCI_TMSF_SECOND(packed), MCI_TMSF_FRAME(packed)};
}

} // namespace mci
