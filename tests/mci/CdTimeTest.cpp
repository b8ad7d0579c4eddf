// The CD's time arithmetic: sectors and MSF, the MCI packings, and sectors against tracks on a
// table of contents with a pregap and a data track.
#include <gtest/gtest.h>

#include "mci/cdaudio/CdPositions.h"
#include "mci/cdaudio/CdTime.h"
#include "mci/cdaudio/TableOfContents.h"

namespace {

using namespace mci;

// Track 1: sectors 0-149 of its own and 150-224, the INDEX 00 pregap of track 2 (INDEX 01 at 225);
// track 3 from 450; a data track from 560; the lead-out at 635.
constexpr std::uint32_t pregapStart = 150, track2 = 225, track3 = 450, dataTrack = 560, leadOut = 635;

// The data track's entry gives its own start as its third value, yet the length expected for it
// below is 75 sectors: its length has to come from the lead-out, not from that value.
TableOfContents discWithDataTrack() {
    return TableOfContents({{1, 0, track2, true},
                            {2, track2, track3, true},
                            {3, track3, dataTrack, true},
                            {4, dataTrack, dataTrack, false}},
                           leadOut);
}

TEST(CdTime, SectorsAndMsfConvertBothWaysAt75FramesASecond) {
    struct Case {
        std::uint32_t sectors;
        Msf msf;
    };
    // The cases sit on both sides of each carry: 74 is the last frame of second 0 and 75 the first
    // of second 1, 4499 and 4500 do the same for a minute. 4576 is 4500 + 75 + 1, so 1:01:01.
    const Case cases[] = {
        {0, {0, 0, 0}},    {74, {0, 0, 74}},  {75, {0, 1, 0}},      {4499, {0, 59, 74}},
        {4500, {1, 0, 0}}, {4576, {1, 1, 1}}, {333000, {74, 0, 0}}, {359999, {79, 59, 74}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sectors);
        EXPECT_EQ(msfOf(c.sectors), c.msf);
        EXPECT_EQ(sectorsOf(c.msf), c.sectors);
        EXPECT_TRUE(wellFormed(c.msf));
    }
    // 60 seconds and 75 frames are one past the largest value of their field; they must be carried
    // into the next field instead.
    EXPECT_FALSE(wellFormed({0, 60, 0}));
    EXPECT_FALSE(wellFormed({0, 0, 75}));
}

TEST(CdTime, PackingsPutEachFieldInItsByte) {
    // Three different values, so that a packing which swaps two fields cannot pass.
    const Msf msf{12, 34, 56};
    EXPECT_EQ(packMsf(msf), 12u | 34u << 8 | 56u << 16);
    EXPECT_EQ(packTmsf(7, msf), 7u | 12u << 8 | 34u << 16 | 56u << 24);
    EXPECT_EQ(unpackMsf(packMsf(msf)), msf);
    // The track byte is dropped here: unpackTmsfTime gives back the time alone, and the track is
    // read with MCI_TMSF_TRACK.
    EXPECT_EQ(unpackTmsfTime(packTmsf(7, msf)), msf);
    EXPECT_EQ(MCI_TMSF_TRACK(packTmsf(7, msf)), 7);
}

TEST(TableOfContents, SectorsBelongToTheLastTrackStartingAtOrBeforeThem) {
    struct Case {
        const char* where;
        std::uint32_t sector;
        TrackTime at;
    };
    // Times run on from a track's INDEX 01 through the next track's pregap: sector 150 is 150
    // sectors into track 1, so 1 and 0:02:00, and counting restarts at 225. The lead-out still has
    // a place, one second into track 4, so that the end of the disc can be named.
    const Case cases[] = {
        {"track 1 starts", 0, {1, {0, 0, 0}}},
        {"track 1's own audio ends", pregapStart - 1, {1, {0, 1, 74}}},
        {"track 2's pregap starts", pregapStart, {1, {0, 2, 0}}},
        {"track 2's pregap ends", track2 - 1, {1, {0, 2, 74}}},
        {"track 2 starts", track2, {2, {0, 0, 0}}},
        {"track 2 ends", track3 - 1, {2, {0, 2, 74}}},
        {"track 3 starts", track3, {3, {0, 0, 0}}},
        {"the data track starts", dataTrack, {4, {0, 0, 0}}},
        {"the lead-out", leadOut, {4, {0, 1, 0}}},
    };
    const TableOfContents toc = discWithDataTrack();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(toc.trackTimeOf(c.sector), c.at);
        EXPECT_EQ(toc.trackAt(c.sector).number, c.at.track);
        // The way back must land on the same sector, in the pregap and at the lead-out too.
        EXPECT_EQ(toc.sectorOf(c.at), c.sector);
    }
}

TEST(TableOfContents, LengthsRunFromIndex01ToTheNextTrackOrTheLeadOut) {
    const TableOfContents toc = discWithDataTrack();
    // 225, 225, 110 and 75 sectors. Track 1's length takes in the 75 sectors of track 2's pregap.
    const std::uint32_t expected[] = {track2, track3 - track2, dataTrack - track3, leadOut - dataTrack};
    for (std::uint32_t number = 1; number <= 4; ++number)
        EXPECT_EQ(toc.lengthOf(*toc.track(number)), expected[number - 1]) << "track " << number;
    // A number not on the disc gives a null pointer, so a caller has to check before it
    // dereferences as the loop above does for 1 to 4.
    EXPECT_EQ(toc.track(5), nullptr);
    EXPECT_EQ(toc.sectorOf({5, {0, 0, 0}}), std::nullopt);
    EXPECT_EQ(toc.sectorOf({2, {0, 60, 0}}), std::nullopt);
    // Added up blindly this would be 225 + 75 = 300, a sector inside track 2; it is refused for
    // its form, not for its place.
    EXPECT_EQ(toc.sectorOf({2, {0, 0, 75}}), std::nullopt);
}

TEST(TableOfContents, OnlyAudioTracksArePlayed) {
    const TableOfContents toc = discWithDataTrack();
    EXPECT_EQ(toc.audioStart(), 0u);
    // The end is exclusive: sector 559 is audio and 560 is not.
    EXPECT_EQ(toc.audioEnd(), dataTrack);
    EXPECT_TRUE(toc.isAudio(pregapStart));
    EXPECT_TRUE(toc.isAudio(dataTrack - 1));
    EXPECT_FALSE(toc.isAudio(dataTrack));

    // With the data track in front, the audio begins at 300 instead of at the start of the disc.
    const TableOfContents dataFirst({{1, 0, 0, false}, {2, 300, 900, true}}, 900);
    EXPECT_EQ(dataFirst.audioStart(), 300u);
    EXPECT_EQ(dataFirst.audioEnd(), 900u);
    EXPECT_FALSE(dataFirst.isAudio(299));
}

TEST(CdPositions, APositionReadsAsTimeFromTheDiscStartOrAsTrackAndTime) {
    struct Case {
        const char* where;
        std::uint64_t frame;
        std::uint32_t milliseconds;
        Msf msf;
        TrackTime tmsf;
    };
    // Frames are 588 to a sector, 44100 / 75. 2500 ms is frame 110250, which lies in the middle of
    // sector 187, so 0:02:37. The end of the audio is 560 * 588 = 329280 frames, 7466.67 ms, and
    // reads as 7466: milliseconds are cut, not rounded.
    const Case cases[] = {
        {"the disc's start", 0, 0, {0, 0, 0}, {1, {0, 0, 0}}},
        {"inside track 2's pregap", 2500 * 441 / 10, 2500, {0, 2, 37}, {1, {0, 2, 37}}},
        {"track 2's start", track2 * 588, 3000, {0, 3, 0}, {2, {0, 0, 0}}},
        {"a second into track 3", (track3 + 75) * 588, 7000, {0, 7, 0}, {3, {0, 1, 0}}},
        {"the end of the audio", dataTrack * 588, 7466, {0, 7, 35}, {4, {0, 0, 0}}},
    };
    const TableOfContents toc = discWithDataTrack();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(formatPosition(toc, MCI_FORMAT_MILLISECONDS, c.frame), c.milliseconds);
        EXPECT_EQ(formatPosition(toc, MCI_FORMAT_MSF, c.frame), packMsf(c.msf));
        EXPECT_EQ(formatPosition(toc, MCI_FORMAT_TMSF, c.frame), packTmsf(c.tmsf.track, c.tmsf.time));
        // MSF and TMSF can name whole sectors only, so frame 110250 comes back as 187 * 588 =
        // 109956.
        const std::uint64_t sectorStart = c.frame / 588 * 588;
        std::uint64_t frame = 0;
        EXPECT_EQ(positionFrame(toc, MCI_FORMAT_MSF, packMsf(c.msf), frame), 0u);
        EXPECT_EQ(frame, sectorStart);
        EXPECT_EQ(positionFrame(toc, MCI_FORMAT_TMSF, packTmsf(c.tmsf.track, c.tmsf.time), frame), 0u);
        EXPECT_EQ(frame, sectorStart);
        EXPECT_EQ(positionFrame(toc, MCI_FORMAT_MILLISECONDS, c.milliseconds, frame), 0u);
        // Milliseconds must survive the round trip. 7466 ms is 329250.6 frames; cut to 329250 it
        // would read back as 7465, so positionFrame has to choose a frame that still reads as
        // 7466.
        EXPECT_EQ(formatPosition(toc, MCI_FORMAT_MILLISECONDS, frame), c.milliseconds);
    }
}

TEST(CdPositions, ValuesThatNameNoPlaceAreOutOfRange) {
    struct Case {
        std::uint32_t format;
        std::uint32_t value;
    };
    // Track 5 is past the last track, track 0 before the first. The other two have a field that is
    // too large: 0:01:75 would be sector 150 if it were added up, a place the disc does have.
    const Case cases[] = {
        {MCI_FORMAT_TMSF, packTmsf(5, {0, 0, 0})},
        {MCI_FORMAT_TMSF, packTmsf(0, {0, 0, 0})},
        {MCI_FORMAT_TMSF, packTmsf(1, {0, 60, 0})},
        {MCI_FORMAT_MSF, packMsf({0, 1, 75})},
    };
    const TableOfContents toc = discWithDataTrack();
    for (const Case& c : cases) {
        std::uint64_t frame = 0;
        EXPECT_EQ(positionFrame(toc, c.format, c.value, frame), MCIERR_OUTOFRANGE) << std::hex << c.value;
    }
}

TEST(CdPositions, LengthsAreMillisecondsOrMsfInBothMsfFormats) {
    EXPECT_EQ(formatLength(MCI_FORMAT_MILLISECONDS, 75), 1000u);
    // 110 * 1000 / 75 is 1466.67, cut to 1466.
    EXPECT_EQ(formatLength(MCI_FORMAT_MILLISECONDS, 110), 1466u);
    EXPECT_EQ(formatLength(MCI_FORMAT_MSF, 4576), packMsf({1, 1, 1}));
    // A length has no track, so TMSF gets the MSF packing with the minutes in the low byte.
    EXPECT_EQ(formatLength(MCI_FORMAT_TMSF, 4576), packMsf({1, 1, 1}));
}

} // namespace
