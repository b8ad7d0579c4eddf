/*
 * Converts between disc sectors and track positions, and finds the span of audio to play. The
 * constructor works out that span once, and the lookups then only read the stored tracks. Sector
 * lookups go through trackAt, whose binary search needs a non-empty list sorted by start.
 */
#include "mci/cdaudio/TableOfContents.h"

#include <algorithm>

namespace mci {

// discStart() reads tracks_, so tracks_ must stay declared before the audio bounds.
TableOfContents::TableOfContents(std::vector<CdTrack> tracks, std::uint32_t leadOut)
    : tracks_(std::move(tracks)), leadOut_(leadOut), audioStart_(discStart()), audioEnd_(discStart()) {
    const auto firstAudio =
        std::find_if(tracks_.begin(), tracks_.end(), [](const CdTrack& t) { return t.audio; });
    const auto lastAudio =
        std::find_if(tracks_.rbegin(), tracks_.rend(), [](const CdTrack& t) { return t.audio; });
    if (firstAudio == tracks_.end())
        return;
    audioStart_ = firstAudio->start;
    audioEnd_ = lastAudio->readableEnd;
}

const CdTrack* TableOfContents::track(std::uint32_t number) const {
    for (const CdTrack& track : tracks_)
        if (track.number == number)
            return &track;
    return nullptr;
}

std::uint32_t TableOfContents::lengthOf(const CdTrack& track) const {
    // Compared by address: the track must be an element of tracks_, since a copy would make the
    // next line read past it.
    const bool last = &track == &tracks_.back();
    const std::uint32_t next = last ? leadOut_ : (&track + 1)->start;
    return next - track.start;
}

const CdTrack& TableOfContents::trackAt(std::uint32_t sector) const {
    const auto after = std::upper_bound(tracks_.begin(), tracks_.end(), sector,
                                        [](std::uint32_t s, const CdTrack& t) { return s < t.start; });
    // With starts 0, 1000 and 2000, sector 1000 finds 2000 and steps back to 1000.
    return after == tracks_.begin() ? tracks_.front() : *(after - 1);
}

TrackTime TableOfContents::trackTimeOf(std::uint32_t sector) const {
    const CdTrack& track = trackAt(sector);
    // The max gives time zero before the first start, where the unsigned subtraction would wrap.
    return {track.number, msfOf(std::max(sector, track.start) - track.start)};
}

std::optional<std::uint32_t> TableOfContents::sectorOf(const TrackTime& at) const {
    const CdTrack* found = track(at.track);
    if (found == nullptr || !wellFormed(at.time))
        return std::nullopt;
    return found->start + sectorsOf(at.time);
}

bool TableOfContents::isAudio(std::uint32_t sector) const {
    const CdTrack& track = trackAt(sector);
    return track.audio && sector >= track.start && sector < track.readableEnd;
}

} // namespace mci
