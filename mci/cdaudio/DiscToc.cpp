/*
 * Reads a disc's layout and its CD-TEXT through an already open libcdio handle. readDiscToc finds
 * the lead-out first, since it bounds the track starts that readTracks accepts, and
 * setReadableEnds then fills in where each track's audio stops. readDiscText takes the finished
 * table, so its entries line up with the table's tracks by index.
 */
#include "mci/cdaudio/DiscToc.h"

#include <cdio/cdio.h>
#include <cdio/cdtext.h>

namespace mci {

namespace {

// Between the last audio track of an Enhanced CD's first session and the data track of its second
// lie that session's lead-out (90 s), the next lead-in (60 s) and a pregap (2 s): no audio.
constexpr lsn_t sessionGap = (90 + 60 + 2) * sectorsPerSecond;

std::optional<std::vector<CdTrack>> readTracks(CdIo_t* cdio, lsn_t leadOut) {
    const track_t first = cdio_get_first_track_num(cdio);
    const track_t count = cdio_get_num_tracks(cdio);
    if (first == CDIO_INVALID_TRACK || count == 0 || count == CDIO_INVALID_TRACK)
        return std::nullopt;
    std::vector<CdTrack> tracks;
    for (track_t number = first; number < first + count; ++number) {
        const lsn_t start = cdio_get_track_lsn(cdio, number);
        // Two tracks may share a start; only a step backwards, a negative start or one past the
        // lead-out rejects the whole disc.
        if (start < 0 || start > leadOut ||
            (!tracks.empty() && start < static_cast<lsn_t>(tracks.back().start)))
            return std::nullopt;
        const bool audio = cdio_get_track_format(cdio, number) == TRACK_FORMAT_AUDIO;
        // The 0 stands in for readableEnd until setReadableEnds runs, as it depends on the next
        // track's start.
        tracks.push_back({number, static_cast<std::uint32_t>(start), 0, audio});
    }
    return tracks;
}

// A track's audio runs to the next track's start, except where a first session ends before it.
void setReadableEnds(CdIo_t* cdio, std::vector<CdTrack>& tracks, lsn_t leadOut) {
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const auto next = i + 1 < tracks.size() ? tracks[i + 1].start : static_cast<std::uint32_t>(leadOut);
        // A data track gets an empty readable range, its end equal to its start.
        tracks[i].readableEnd = tracks[i].audio ? next : tracks[i].start;
    }
    lsn_t lastSession = 0;
    // The test against sessionGap also keeps the subtraction below from going negative before its
    // cast to unsigned.
    if (cdio_get_last_session(cdio, &lastSession) != DRIVER_OP_SUCCESS || lastSession <= sessionGap)
        return;
    // At 75 sectors a second the gap is 11,400 sectors: a last session at 200,000 puts the end at
    // 188,600, and only the audio track spanning that sector is shortened.
    const auto sessionEnd = static_cast<std::uint32_t>(lastSession - sessionGap);
    for (CdTrack& track : tracks)
        if (track.audio && sessionEnd > track.start && sessionEnd < track.readableEnd)
            track.readableEnd = sessionEnd;
}

} // namespace

std::optional<TableOfContents> readDiscToc(_CdIo* cdio) {
    const lsn_t leadOut = cdio_get_track_lsn(cdio, CDIO_CDROM_LEADOUT_TRACK);
    if (leadOut < 0)
        return std::nullopt;
    std::optional<std::vector<CdTrack>> tracks = readTracks(cdio, leadOut);
    if (!tracks)
        return std::nullopt;
    setReadableEnds(cdio, *tracks, leadOut);
    return TableOfContents(std::move(*tracks), static_cast<std::uint32_t>(leadOut));
}

namespace {

DiscText::Entry entryOf(const cdtext_t* text, track_t track) {
    const auto field = [&](cdtext_field_t key) {
        const char* value = cdtext_get_const(text, key, track);
        return std::string(value ? value : "");
    };
    return {field(CDTEXT_FIELD_TITLE), field(CDTEXT_FIELD_PERFORMER)};
}

} // namespace

DiscText readDiscText(_CdIo* cdio, const TableOfContents& toc) {
    DiscText text;
    // Sized before the early return, so a disc without CD-TEXT still has one empty entry per
    // track.
    text.tracks.resize(toc.tracks().size());
    const cdtext_t* cdtext = cdio_get_cdtext(cdio); // owned by cdio
    if (cdtext == nullptr)
        return text;
    text.disc = entryOf(cdtext, 0);
    // Text is looked up by track number but stored by index: on a disc starting at track 3, track
    // 3's text goes to index 0.
    for (std::size_t i = 0; i < toc.tracks().size(); ++i)
        text.tracks[i] = entryOf(cdtext, static_cast<track_t>(toc.tracks()[i].number));
    return text;
}

} // namespace mci
