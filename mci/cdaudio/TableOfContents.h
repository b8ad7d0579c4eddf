// A disc's table of contents: its tracks in order, each with its first sector (its INDEX 01,
// counted from sector 0 of the disc's program area, libcdio's LSN), whether it holds audio, and
// the lead-out. A track lasts from its start to the next track's start (the lead-out for the
// last), as the disc's own table says: a track's INDEX 00 pregap is therefore part of the track
// before it, in length and in time. Where a track's audio stops short of the next start (the gap
// before a second session of an Enhanced CD) its readable end says so; nothing past it is read.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "mci/cdaudio/CdTime.h"

namespace mci {

struct CdTrack {
    std::uint32_t number = 0;
    std::uint32_t start = 0;       // first sector
    std::uint32_t readableEnd = 0; // first sector after its readable audio
    bool audio = true;
};

struct TrackTime {
    std::uint32_t track = 0;
    Msf time; // from the track's start
    bool operator==(const TrackTime&) const = default;
};

class TableOfContents {
  public:
    // tracks: at least one, in disc order.
    TableOfContents(std::vector<CdTrack> tracks, std::uint32_t leadOut);

    const std::vector<CdTrack>& tracks() const { return tracks_; }
    // Null for a number the disc does not have.
    const CdTrack* track(std::uint32_t number) const;
    std::uint32_t lengthOf(const CdTrack& track) const;
    std::uint32_t discStart() const { return tracks_.front().start; }
    std::uint32_t leadOut() const { return leadOut_; }

    // The track a sector belongs to: the last one starting at or before it (the first track for
    // a sector before the first start), with the time from that track's start.
    const CdTrack& trackAt(std::uint32_t sector) const;
    TrackTime trackTimeOf(std::uint32_t sector) const;
    // The sector of a track time; none for a track the disc does not have or a time that is not
    // well formed. The sector may lie past the track's end or the lead-out.
    std::optional<std::uint32_t> sectorOf(const TrackTime& at) const;

    // What is played: from the first audio track's start to the last one's readable end (both the
    // disc's start when it has no audio). Sectors in between that are not audio are silence.
    std::uint32_t audioStart() const { return audioStart_; }
    std::uint32_t audioEnd() const { return audioEnd_; }
    bool isAudio(std::uint32_t sector) const;

  private:
    std::vector<CdTrack> tracks_;
    std::uint32_t leadOut_;
    std::uint32_t audioStart_;
    std::uint32_t audioEnd_;
};

} // namespace mci
