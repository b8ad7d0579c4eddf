// Positions and lengths on a disc in the CD device's time formats. A position is a sample frame
// counted from sector 0 of the disc's program area (frame n lies in sector n / 588), where the
// first track normally starts. In milliseconds and MSF a position is the time from sector 0; in
// TMSF it is the track it lies in and the time from that track's start. Lengths are milliseconds,
// or MSF packed as MSF in both MSF and TMSF.
#pragma once

#include <cstdint>

#include "mci/cdaudio/TableOfContents.h"
#include "mci/mci.h"

namespace mci {

std::uint32_t formatPosition(const TableOfContents& toc, std::uint32_t format, std::uint64_t frame);
// The frame a value names; MCIERR_OUTOFRANGE for a time that is not well formed or a track the
// disc does not have. The frame may lie past the disc's end: the caller checks its range.
MCIERROR positionFrame(const TableOfContents& toc, std::uint32_t format, std::uint32_t value,
                       std::uint64_t& frame);
std::uint32_t formatLength(std::uint32_t format, std::uint32_t sectors);

} // namespace mci
