/*
 * Converts between sample frames and the 32-bit values of the three time formats. Milliseconds
 * come from the frame itself; MSF and TMSF go through whole sectors, so a frame inside a sector is
 * reported as that sector's start.
 */
#include "mci/cdaudio/CdPositions.h"

namespace mci {

namespace {

constexpr std::uint64_t rate = cdSampleRate;

std::uint32_t milliseconds(std::uint64_t frames) {
    return static_cast<std::uint32_t>(frames * 1000 / rate);
}

// Rounds up, so that the position reported after seeking to a time is that time again.
std::uint64_t framesOfMilliseconds(std::uint32_t milliseconds) {
    // For 1 ms, (44100 + 999) / 1000 gives frame 45, which milliseconds() turns back into 1;
    // rounding down would give 44 and report 0.
    return (milliseconds * rate + 999) / 1000;
}

} // namespace

std::uint32_t formatPosition(const TableOfContents& toc, std::uint32_t format, std::uint64_t frame) {
    const auto sector = static_cast<std::uint32_t>(frame / framesPerSector);
    if (format == MCI_FORMAT_MILLISECONDS)
        return milliseconds(frame);
    if (format == MCI_FORMAT_MSF)
        return packMsf(msfOf(sector));
    // A format that is neither of the two above is taken as TMSF here, whereas positionFrame
    // refuses an unknown one.
    const TrackTime at = toc.trackTimeOf(sector);
    return packTmsf(at.track, at.time);
}

MCIERROR positionFrame(const TableOfContents& toc, std::uint32_t format, std::uint32_t value,
                       std::uint64_t& frame) {
    if (format == MCI_FORMAT_MILLISECONDS) {
        frame = framesOfMilliseconds(value);
        return 0;
    }
    // Stays empty for a malformed MSF time, a position toc rejects or an unknown format; frame is
    // then left unchanged.
    std::optional<std::uint32_t> sector;
    if (format == MCI_FORMAT_MSF && wellFormed(unpackMsf(value)))
        sector = sectorsOf(unpackMsf(value));
    else if (format == MCI_FORMAT_TMSF)
        sector = toc.sectorOf({MCI_TMSF_TRACK(value), unpackTmsfTime(value)});
    if (!sector)
        return MCIERR_OUTOFRANGE;
    frame = std::uint64_t{*sector} * framesPerSector;
    return 0;
}

std::uint32_t formatLength(std::uint32_t format, std::uint32_t sectors) {
    if (format == MCI_FORMAT_MILLISECONDS)
        return milliseconds(std::uint64_t{sectors} * framesPerSector);
    return packMsf(msfOf(sectors));
}

} // namespace mci
