// The CD audio device on a disc image acting as a drive: the table of contents, what reaches the
// output, positions in the three time formats, the virtual tray, and drives that are not there.
#include <cdio/cdio.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <thread>

#include "DiscImage.h"
#include "MciFixture.h"
#include "mci/cdaudio/CdAudioDevice.h"
#include "mci/cdaudio/ImageDrive.h"

namespace {

using discimage::ImageTrack;

// Track 1: 2 s. Track 2: 3 s after a 1 s INDEX 00 pregap, which the table of contents counts in
// track 1. Track 3: 110 sectors. In sectors: track 2 starts at 225, track 3 at 450, the end at 560.
const std::vector<ImageTrack> testDisc = {{150}, {225, 75}, {110}};
// CD audio runs at 75 sectors a second, so a sector holds 44100 / 75 = 588 stereo frames.
constexpr std::uint64_t framesPerSector = 588;
// Track 1's own sound, 150 × 588 = 88200 frames. The table of contents gives the track 225
// sectors, because track 2's pregap follows in it.
constexpr std::uint64_t track1Frames = 150 * framesPerSector;
// 225 × 588 = 132300 frames, counted from track 2's INDEX 01, so the pregap is left out here too.
constexpr std::uint64_t track2Frames = 225 * framesPerSector;
// A disc of one 10 s track, for runs that must still be going when the disc leaves.
constexpr std::uint32_t longTrackSectors = 750;

// A position as track plus time within that track: tmsf(2, 0, 1, 0) is 75 sectors after track 2's
// start, sector 300 of the test disc. f counts sectors, 0 to 74.
constexpr std::uint32_t tmsf(std::uint32_t track, std::uint32_t m, std::uint32_t s, std::uint32_t f) {
    return MCI_MAKE_TMSF(track, m, s, f);
}
// A time from the start of the disc, or a length. msf(0, 3, 0) is sector 225, where track 2
// starts; no two-second lead-in is added.
constexpr std::uint32_t msf(std::uint32_t m, std::uint32_t s, std::uint32_t f) {
    return MCI_MAKE_MSF(m, s, f);
}

// Gives a fixed marker when the code has no text, so a test can check that an error is described
// without depending on its wording.
std::string errorText(MCIERROR code) {
    char text[200] = "";
    return mciGetErrorStringA(code, text, sizeof text) ? text : "(no text)";
}

// Each test gets a cue sheet path in its own directory and reaches it through MCI_CDAUDIO_DEVICE,
// which stands in for naming a drive. The helpers wrap the MCI commands that the tests below need.
class CdAudioTest : public MciTest {
  protected:
    // Sets the path but writes no image, so a test can begin with an empty drive. Tests that need
    // another drive set or unset the variable again before they open the device.
    void SetUp() override {
        MciTest::SetUp();
        cue = dir.file("disc.cue");
        setenv("MCI_CDAUDIO_DEVICE", cue.c_str(), 1);
    }
    // The variable outlasts the base class's tear-down and is then removed, so that it does not
    // leak into later tests of the same process.
    void TearDown() override {
        MciTest::TearDown();
        unsetenv("MCI_CDAUDIO_DEVICE");
    }
    // Writes the image before opening the device, so the disc is there from the start, and
    // switches to TMSF because a new device counts in MSF. A failed ASSERT in here leaves this
    // helper alone; the calling test goes on.
    void openDisc(const std::vector<ImageTrack>& tracks = testDisc) {
        discimage::writeDiscImage(cue, tracks);
        ASSERT_EQ(openType("CDAudio"), 0u);
        ASSERT_EQ(setTimeFormat(MCI_FORMAT_TMSF), 0u);
    }
    MCIERROR setTimeFormat(std::uint32_t format) {
        MCI_SET_PARMS parms;
        parms.dwTimeFormat = format;
        return mciSendCommandA(id, MCI_SET, MCI_WAIT | MCI_SET_TIME_FORMAT,
                               reinterpret_cast<std::uintptr_t>(&parms));
    }
    // Takes MCI_SET_DOOR_OPEN or MCI_SET_DOOR_CLOSED. Device 0 means the fixture's current one;
    // another id lets a test work the tray through a second device on the same drive.
    MCIERROR door(std::uintptr_t openOrClosed, MCIDEVICEID device = 0) {
        MCI_SET_PARMS parms;
        return mciSendCommandA(device ? device : id, MCI_SET, MCI_WAIT | openOrClosed,
                               reinterpret_cast<std::uintptr_t>(&parms));
    }
    // For queries that are expected to fail: returns the error and drops the value. Without a
    // track, MCI_TRACK stays out of the flags and the question is about the whole disc.
    MCIERROR statusError(std::uint32_t item, std::optional<std::uint32_t> track = std::nullopt) {
        MCI_STATUS_PARMS parms;
        parms.dwItem = item;
        parms.dwTrack = track.value_or(0);
        const std::uintptr_t flags = MCI_WAIT | MCI_STATUS_ITEM | (track ? MCI_TRACK : 0);
        return mciSendCommandA(id, MCI_STATUS, flags, reinterpret_cast<std::uintptr_t>(&parms));
    }
    std::uint32_t capability(std::uint32_t item) {
        MCI_GETDEVCAPS_PARMS parms;
        parms.dwItem = item;
        EXPECT_EQ(mciSendCommandA(id, MCI_GETDEVCAPS, MCI_WAIT | MCI_GETDEVCAPS_ITEM,
                                  reinterpret_cast<std::uintptr_t>(&parms)),
                  0u);
        return static_cast<std::uint32_t>(parms.dwReturn);
    }
    // Without a disc, media, ready and mode must still answer, while the track count fails. The
    // mode tells the two cases apart: MCI_MODE_OPEN after an eject, MCI_MODE_NOT_READY when the
    // image is absent.
    void expectNoDisc(std::uint32_t mode) {
        EXPECT_EQ(status(MCI_STATUS_MEDIA_PRESENT), 0u);
        EXPECT_EQ(status(MCI_STATUS_READY), 0u);
        EXPECT_EQ(status(MCI_STATUS_MODE), mode);
        EXPECT_EQ(statusError(MCI_STATUS_NUMBER_OF_TRACKS), MCIERR_CD_NO_DISC);
    }
    std::string played() const { return discpattern::describeFrames(output()); }
    // A disc put in is read on the device's own thread: not ready at first, then ready.
    bool discRead() {
        // Waits for the "not ready" error to go away, not for success: a disc that was read and
        // found unusable ends the wait as well. Callers must check the track count or its error
        // afterwards.
        return waitUntil([&] { return statusError(MCI_STATUS_NUMBER_OF_TRACKS) != MCIERR_CD_NOT_READY; }, 10);
    }
    // What a run cut short by the disc leaving played: the long track from its start, and nothing else.
    void expectOnePartialRun() {
        // The description lists runs as "track:first..end", separated by commas. The text must
        // begin at frame 0, hold no comma, and differ from the full 750 × 588 = 441000 frames. How
        // far the run got is left open, since it depends on timing.
        const std::string runs = played();
        EXPECT_EQ(runs.rfind("1:0..", 0), 0u) << runs;
        EXPECT_EQ(runs.find(','), std::string::npos) << "one run from the start, nothing else: " << runs;
        EXPECT_NE(runs, "1:0.." + std::to_string(longTrackSectors * framesPerSector))
            << "the run ended early";
    }

    std::string cue;
};

// Checks that the same sector positions come out right in each of the three formats, and that an
// unknown track or format is refused.
TEST_F(CdAudioTest, TheTableOfContentsReadsInEveryTimeFormat) {
    struct Case {
        std::uint32_t format;
        std::uint32_t discLength;
        std::uint32_t starts[3];
        std::uint32_t lengths[3];
    };
    // The disc is 560 sectors: 7 × 75 + 35 gives 0:07:35, and 560 × 1000 / 75 = 7466.67 is cut to
    // 7466 ms. Track 3's 110 sectors become 1466 ms or 0:01:35. In TMSF, positions carry a track
    // number but lengths are plain MSF values.
    const Case cases[] = {
        {MCI_FORMAT_MILLISECONDS, 7466, {0, 3000, 6000}, {3000, 3000, 1466}},
        {MCI_FORMAT_MSF,
         msf(0, 7, 35),
         {msf(0, 0, 0), msf(0, 3, 0), msf(0, 6, 0)},
         {msf(0, 3, 0), msf(0, 3, 0), msf(0, 1, 35)}},
        {MCI_FORMAT_TMSF,
         msf(0, 7, 35),
         {tmsf(1, 0, 0, 0), tmsf(2, 0, 0, 0), tmsf(3, 0, 0, 0)},
         {msf(0, 3, 0), msf(0, 3, 0), msf(0, 1, 35)}},
    };
    // Done without openDisc, which would set TMSF and hide the default format checked below.
    discimage::writeDiscImage(cue, testDisc);
    ASSERT_EQ(openType("CDAudio"), 0u);
    EXPECT_EQ(status(MCI_STATUS_TIME_FORMAT), MCI_FORMAT_MSF) << "MSF until told otherwise";
    EXPECT_EQ(status(MCI_STATUS_MEDIA_PRESENT), 1u);
    EXPECT_EQ(status(MCI_STATUS_READY), 1u);
    EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_STOP);
    EXPECT_EQ(status(MCI_STATUS_NUMBER_OF_TRACKS), 3u);
    EXPECT_EQ(status(MCI_STATUS_CURRENT_TRACK), 1u);
    EXPECT_EQ(capability(MCI_GETDEVCAPS_CAN_EJECT), 1u);
    EXPECT_EQ(capability(MCI_GETDEVCAPS_CAN_PLAY), 1u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        ASSERT_EQ(setTimeFormat(c.format), 0u);
        EXPECT_EQ(status(MCI_STATUS_TIME_FORMAT), c.format);
        EXPECT_EQ(status(MCI_STATUS_LENGTH), c.discLength);
        // Without a track this is the current position. Nothing has been played or moved yet, so
        // it equals the start of track 1.
        EXPECT_EQ(status(MCI_STATUS_POSITION), c.starts[0]);
        for (std::uint32_t track = 1; track <= 3; ++track) {
            EXPECT_EQ(status(MCI_STATUS_POSITION, track), c.starts[track - 1]) << "track " << track;
            EXPECT_EQ(status(MCI_STATUS_LENGTH, track), c.lengths[track - 1]) << "track " << track;
        }
    }
    EXPECT_EQ(statusError(MCI_STATUS_POSITION, 4), MCIERR_OUTOFRANGE);
    EXPECT_EQ(setTimeFormat(7), MCIERR_BAD_TIME_FORMAT);
}

// Compares actual sample bytes, where most other tests compare the description of the runs.
// Starting at track 2 skips its pregap, which lies before the start given in the table of
// contents.
TEST_F(CdAudioTest, PlayingATrackFromItsStartOutputsTheImageSamples) {
    openDisc();
    ASSERT_EQ(play(MCI_WAIT | MCI_FROM | MCI_TO, tmsf(2, 0, 0, 0), tmsf(3, 0, 0, 0)), 0u);
    EXPECT_EQ(differenceBetween(withoutSilence(output(), 4), discpattern::trackBytes(2, 0, track2Frames)),
              "");
    EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_STOP);
    // A finished play rests on its end point, which is already the first sector of track 3, hence
    // current track 3.
    EXPECT_EQ(status(MCI_STATUS_POSITION), tmsf(3, 0, 0, 0));
    EXPECT_EQ(status(MCI_STATUS_CURRENT_TRACK), 3u);
}

// Each case plays one range and checks which frames came out, where the position stands afterwards
// and which track that belongs to.
TEST_F(CdAudioTest, PlayRunsAcrossTrackBoundariesAndStopsAtTheToPointOrTheEnd) {
    struct Case {
        std::uint32_t format;
        std::uintptr_t flags;
        std::uint32_t from, to;
        std::string played;
        std::uint32_t positionAfter;
        std::uint32_t trackAfter;
    };
    // One second into track 1: 88200 / 2 = 44100 frames.
    const std::string track1Second = std::to_string(track1Frames / 2);
    // Ends are exclusive. In the second case 2 s and 74 sectors is sector 224 of track 2, 224 ×
    // 588 = 131712, so one sector of it plays, then one of track 3. In the MSF case the run ends
    // at sector 151, inside the pregap, which still counts as track 1. 2500 ms is sector 187.5,
    // and the run starts exactly there: 37.5 × 588 = 22050 frames into the pregap, not rounded to
    // a sector.
    const Case cases[] = {
        {MCI_FORMAT_TMSF, MCI_FROM | MCI_TO, tmsf(1, 0, 1, 0), tmsf(2, 0, 1, 0),
         "1:" + track1Second + "..88200, 2 pregap:0..44100, 2:0..44100", tmsf(2, 0, 1, 0), 2},
        {MCI_FORMAT_TMSF, MCI_FROM | MCI_TO, tmsf(2, 0, 2, 74), tmsf(3, 0, 0, 1),
         "2:131712..132300, 3:0..588", tmsf(3, 0, 0, 1), 3},
        {MCI_FORMAT_TMSF, MCI_FROM, tmsf(3, 0, 1, 0), 0, "3:44100..64680", tmsf(3, 0, 1, 35), 3},
        {MCI_FORMAT_MSF, MCI_FROM | MCI_TO, msf(0, 1, 74), msf(0, 2, 1), "1:87612..88200, 2 pregap:0..588",
         msf(0, 2, 1), 1},
        {MCI_FORMAT_MILLISECONDS, MCI_FROM | MCI_TO, 2500, 3000, "2 pregap:22050..44100", 3000, 2},
    };
    openDisc();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.played);
        // Clears the previous case's output, so that played() describes this run alone. On the
        // first pass there may be no file yet, which remove accepts.
        std::filesystem::remove(outputPath);
        ASSERT_EQ(setTimeFormat(c.format), 0u);
        ASSERT_EQ(play(MCI_WAIT | c.flags, c.from, c.to), 0u);
        EXPECT_EQ(played(), c.played);
        EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_STOP);
        EXPECT_EQ(status(MCI_STATUS_POSITION), c.positionAfter);
        EXPECT_EQ(status(MCI_STATUS_CURRENT_TRACK), c.trackAfter);
    }
}

TEST_F(CdAudioTest, SeekMovesToTrackTimesAndPlayGoesOnFromThere) {
    struct Case {
        std::uint32_t format;
        std::uintptr_t flags;
        std::uint32_t to;
        std::uint32_t position;
        std::uint32_t track;
    };
    // 2500 ms falls into the pregap, sectors 150 to 224, and so reports track 1; 0:04:00 is sector
    // 300, in track 2. The last case must stay last: the play after the loop starts from where it
    // leaves the position.
    const Case cases[] = {
        {MCI_FORMAT_TMSF, MCI_TO, tmsf(2, 0, 1, 0), tmsf(2, 0, 1, 0), 2},
        {MCI_FORMAT_TMSF, MCI_SEEK_TO_END, 0, tmsf(3, 0, 1, 35), 3},
        {MCI_FORMAT_TMSF, MCI_SEEK_TO_START, 0, tmsf(1, 0, 0, 0), 1},
        {MCI_FORMAT_MSF, MCI_TO, msf(0, 4, 0), msf(0, 4, 0), 2},
        {MCI_FORMAT_MILLISECONDS, MCI_TO, 2500, 2500, 1},
        {MCI_FORMAT_TMSF, MCI_TO, tmsf(3, 0, 1, 0), tmsf(3, 0, 1, 0), 3},
    };
    openDisc();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        ASSERT_EQ(setTimeFormat(c.format), 0u);
        ASSERT_EQ(seek(c.flags, c.to), 0u);
        EXPECT_EQ(status(MCI_STATUS_POSITION), c.position);
        EXPECT_EQ(status(MCI_STATUS_CURRENT_TRACK), c.track);
        EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_STOP);
    }
    // No from or to: the run goes from the last seek, 75 sectors into track 3, to the disc's end
    // at 110 × 588 = 64680 frames.
    ASSERT_EQ(play(MCI_WAIT), 0u);
    EXPECT_EQ(played(), "3:44100..64680");
}

// A refused request must also leave the device as it was, so the position and mode are checked
// after each error.
TEST_F(CdAudioTest, PositionsOutsideTheDiscAreRefused) {
    struct Case {
        unsigned message;
        std::uintptr_t flags;
        std::uint32_t from, to;
    };
    // In order: a track past the last, track 0, an end one sector beyond track 3's 110 (1 × 75 +
    // 36 = 111), an end before the start, a seconds field of 60, a sector field of 75, and a time
    // one minute into a three-second track.
    const Case cases[] = {
        {MCI_PLAY, MCI_FROM, tmsf(4, 0, 0, 0), 0},
        {MCI_PLAY, MCI_FROM, tmsf(0, 0, 0, 0), 0},
        {MCI_PLAY, MCI_TO, 0, tmsf(3, 0, 1, 36)},
        {MCI_PLAY, MCI_FROM | MCI_TO, tmsf(3, 0, 0, 0), tmsf(2, 0, 0, 0)},
        {MCI_SEEK, MCI_TO, 0, tmsf(1, 0, 60, 0)},
        {MCI_SEEK, MCI_TO, 0, tmsf(1, 0, 0, 75)},
        {MCI_SEEK, MCI_TO, 0, tmsf(1, 1, 0, 0)},
    };
    openDisc();
    // A position away from the start, so that a refused request which moved it, or reset it to the
    // beginning, would show.
    ASSERT_EQ(seek(MCI_TO, tmsf(2, 0, 0, 5)), 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.to));
        const MCIERROR error = c.message == MCI_PLAY ? play(c.flags, c.from, c.to) : seek(c.flags, c.to);
        EXPECT_EQ(error, MCIERR_OUTOFRANGE);
        EXPECT_EQ(status(MCI_STATUS_POSITION), tmsf(2, 0, 0, 5));
        EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_STOP);
    }
    ASSERT_EQ(setTimeFormat(MCI_FORMAT_MILLISECONDS), 0u);
    // The reported length itself is a valid target, the end of the disc; one millisecond more is
    // not.
    EXPECT_EQ(seek(MCI_TO, 7466), 0u);
    EXPECT_EQ(seek(MCI_TO, 7467), MCIERR_OUTOFRANGE);
}

TEST_F(CdAudioTest, EjectTakesTheDiscOutUntilTheImageChangesOrTheDoorCloses) {
    struct Case {
        const char* how;
        std::function<void()> closeTray;
    };
    // The ways to put the disc back. They run against one image in turn, and each leaves the disc
    // in the drive for the next pass.
    const Case cases[] = {
        {"touching the cue sheet",
         [&] {
             // Moves the time stamp on by a whole second instead of setting it to now, so the
             // change shows even where file times are coarse.
             std::filesystem::last_write_time(cue, std::filesystem::last_write_time(cue) +
                                                       std::chrono::seconds(1));
         }},
        {"rewriting the image", [&] { discimage::writeDiscImage(cue, testDisc); }},
        {"closing the door", [&] { EXPECT_EQ(door(MCI_SET_DOOR_CLOSED), 0u); }},
    };
    discimage::writeDiscImage(cue, testDisc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_EQ(openType("CDAudio"), 0u);
        EXPECT_EQ(status(MCI_STATUS_MEDIA_PRESENT), 1u);
        ASSERT_EQ(door(MCI_SET_DOOR_OPEN), 0u);
        expectNoDisc(MCI_MODE_OPEN);
        EXPECT_EQ(play(0), MCIERR_CD_NO_DISC);
        EXPECT_EQ(seek(MCI_SEEK_TO_START), MCIERR_CD_NO_DISC);

        // The open tray belongs to the drive, not to the device that opened it: a device opened
        // afterwards must still find it open.
        ASSERT_EQ(close(id), 0u);
        ASSERT_EQ(openType("CDAudio"), 0u);
        expectNoDisc(MCI_MODE_OPEN);

        c.closeTray();
        // The disc counts as present at once, but its track count is there only after the device's
        // thread has read it, hence the wait in between.
        EXPECT_EQ(status(MCI_STATUS_MEDIA_PRESENT), 1u);
        ASSERT_TRUE(discRead());
        EXPECT_EQ(status(MCI_STATUS_NUMBER_OF_TRACKS), 3u);
        EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_STOP);
        ASSERT_EQ(close(id), 0u);
    }
    EXPECT_TRUE(std::filesystem::exists(cue)) << "the image is left where it was";
    EXPECT_TRUE(std::filesystem::exists(dir.file("disc.bin")));
}

// The run ends by itself: no request comes while the play waits, so the worker finds the disc gone.
TEST_F(CdAudioTest, AnImageDeletedDuringAWaitingPlayEndsTheRunWithWhatWasRead) {
    unsetenv("SDL_DISKAUDIODELAY"); // paced in real time, so that the run is still going
    discimage::writeDiscImage(cue, {{longTrackSectors}});
    ASSERT_EQ(openType("CDAudio"), 0u);
    ASSERT_EQ(status(MCI_STATUS_MEDIA_PRESENT), 1u);
    // Must be declared before the future. A future from std::async waits in its destructor, so if
    // an ASSERT leaves the test early, the command has ended before parms goes away.
    MCI_PLAY_PARMS parms;
    std::future<MCIERROR> playing = std::async(std::launch::async, [&] {
        return mciSendCommandA(id, MCI_PLAY, MCI_WAIT, reinterpret_cast<std::uintptr_t>(&parms));
    });
    // Some sound must have been written before the image is deleted; otherwise this would test a
    // play that never got going.
    ASSERT_TRUE(waitUntil([&] { return !discpattern::describeFrames(output()).empty(); }, playDeadline));

    std::filesystem::remove(cue);
    std::filesystem::remove(dir.file("disc.bin"));
    ASSERT_EQ(playing.wait_for(std::chrono::duration<double>(playDeadline)), std::future_status::ready);
    // The waiting command itself reports the loss of the disc; it does not return 0 as a run that
    // reached its end does.
    EXPECT_EQ(playing.get(), MCIERR_CD_NO_DISC);
    expectOnePartialRun();
    // Nobody opened the door here, so the mode is "not ready" and not "open".
    expectNoDisc(MCI_MODE_NOT_READY);
}

TEST_F(CdAudioTest, EjectingFromAnotherDeviceOnTheDriveStopsThePlayingOne) {
    unsetenv("SDL_DISKAUDIODELAY"); // paced in real time, so that the run is still going
    discimage::writeDiscImage(cue, {{longTrackSectors}});
    ASSERT_EQ(openType("CDAudio", MCI_OPEN_SHAREABLE), 0u);
    // The next openType replaces id, so the first device's id is kept. The second device plays and
    // the first one ejects.
    const MCIDEVICEID other = id;
    ASSERT_EQ(openType("CDAudio", MCI_OPEN_SHAREABLE), 0u);
    ASSERT_EQ(play(0), 0u);
    // Frames written out, not only taken: SDL's disk output writes a buffer after its callback
    // took it, and a buffer taken just before the eject may never be written.
    ASSERT_TRUE(waitUntil([&] { return !played().empty(); }, playDeadline));

    EXPECT_EQ(door(MCI_SET_DOOR_OPEN, other), 0u);
    waitWhilePlaying();
    expectOnePartialRun();
    expectNoDisc(MCI_MODE_OPEN);
}

// A cue sheet path with no file behind it is an empty drive, not a failed open. Requests that need
// a disc report that there is none, while settings of the device keep working.
TEST_F(CdAudioTest, AnEmptyVirtualDriveOpensAndTakesTheImageOnceItAppears) {
    ASSERT_EQ(openType("CDAudio"), 0u);
    expectNoDisc(MCI_MODE_NOT_READY);
    EXPECT_EQ(play(0), MCIERR_CD_NO_DISC);
    EXPECT_EQ(send(MCI_STOP), MCIERR_CD_NO_DISC);
    EXPECT_EQ(send(MCI_PAUSE), MCIERR_CD_NO_DISC);
    EXPECT_EQ(statusError(MCI_STATUS_POSITION), MCIERR_CD_NO_DISC);
    EXPECT_EQ(statusError(MCI_STATUS_LENGTH, 1), MCIERR_CD_NO_DISC);
    EXPECT_EQ(setTimeFormat(MCI_FORMAT_TMSF), 0u) << "the time format belongs to the device, not the disc";
    EXPECT_EQ(status(MCI_STATUS_TIME_FORMAT), MCI_FORMAT_TMSF);
    EXPECT_EQ(capability(MCI_GETDEVCAPS_CAN_EJECT), 1u);
    EXPECT_NE(errorText(MCIERR_CD_NO_DISC), "(no text)");

    discimage::writeDiscImage(cue, testDisc);
    EXPECT_EQ(status(MCI_STATUS_MEDIA_PRESENT), 1u);
    ASSERT_TRUE(discRead());
    EXPECT_EQ(status(MCI_STATUS_NUMBER_OF_TRACKS), 3u);
    // Also shows that the TMSF format chosen without a disc still holds once one is in.
    EXPECT_EQ(status(MCI_STATUS_POSITION), tmsf(1, 0, 0, 0));
}

// A drive whose disc takes a second to read, as a real drive spinning up does: the device reads it
// on its own thread. Meanwhile every request answers at once (the disc counts as present, the mode
// as not ready), a plain play is kept and starts once the disc is read, and a disc replaced while
// the device is open is read the same way.
TEST_F(CdAudioTest, ASlowDiscIsReadOffTheRequestingThreadAndAPlayAskedMeanwhileStartsOnceItIs) {
    discimage::writeDiscImage(cue, testDisc);
    // Passed to the device as its way to open a disc: sleeps for a second, then does the real
    // open. This makes the "not ready" stage long enough to be observed.
    const auto slowly = [](const mci::Drive& drive, std::unique_ptr<mci::DiscReader>& reader,
                           std::string& reason) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return mci::DiscReader::open(drive, reader, reason);
    };
    // Built directly, not through mciSendCommandA, because the slow opener has to be handed to the
    // constructor.
    mci::CdAudioDevice device(std::make_shared<mci::ImageDrive>(cue, mci::DiscFormat::CueSheet), slowly);
    // Folds value and error into one number, so that EXPECT_EQ and waitUntil can use it: an error
    // comes back as 1000 plus its code.
    const auto ask = [&](std::uint32_t item) {
        std::uintptr_t value = 0;
        const MCIERROR error = device.status(item, std::nullopt, value);
        return error != 0 ? 1000 + error : static_cast<std::uint32_t>(value);
    };
    for (int disc = 0; disc < 2; ++disc) {
        SCOPED_TRACE(disc == 0 ? "the disc in the drive" : "the disc put in its place");
        // The time covers the requests below together. Had one of them waited for the read, at
        // least 1000 ms would have passed, far above the 200 ms limit.
        const auto asked = std::chrono::steady_clock::now();
        EXPECT_EQ(ask(MCI_STATUS_MEDIA_PRESENT), 1u);
        EXPECT_EQ(ask(MCI_STATUS_MODE), MCI_MODE_NOT_READY);
        EXPECT_EQ(ask(MCI_STATUS_NUMBER_OF_TRACKS), 1000 + MCIERR_CD_NOT_READY);
        EXPECT_EQ(device.play(std::nullopt, std::nullopt, false, std::nullopt), 0u);
        EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(200))
            << "a request waited for the disc to be read";
        // No second play is sent: the mode must change to playing by itself, from the request
        // accepted while the disc was not ready.
        ASSERT_TRUE(waitUntil([&] { return ask(MCI_STATUS_MODE) == MCI_MODE_PLAY; }, 10));
        EXPECT_EQ(ask(MCI_STATUS_NUMBER_OF_TRACKS), 3u);
        EXPECT_EQ(device.stop(), 0u);
        // Puts in a different disc for the second pass, after the stop. It has three tracks as
        // well, so the same checks fit both passes.
        discimage::writeDiscImage(cue, {{75}, {75}, {110}});
    }
}

// Cue sheets as people keep them: the FILE line names a .bin of another name (spaces and brackets
// in it), or one whose case differs from the sheet's. The disc is in while that file is there,
// and it plays.
TEST_F(CdAudioTest, ACueSheetPlaysTheBinItsFileLineNames) {
    // The second entry differs in case alone, so on a case-sensitive file system the named file
    // has to be found by ignoring case.
    const struct {
        const char* named;  // in the FILE line
        const char* onDisk; // the file's real name
    } cases[] = {{"My Album (1999).bin", "My Album (1999).bin"}, {"TRACKS.BIN", "tracks.bin"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        const std::string sheet = dir.file("album.cue");
        // Writes a normal image for its sample data, gives the .bin the name under test and throws
        // the matching sheet away. The sheet written next is the one that carries the name to be
        // looked up.
        discimage::writeDiscImage(dir.file("staging.cue"), testDisc);
        std::filesystem::rename(dir.file("staging.bin"), dir.file(c.onDisk));
        std::filesystem::remove(dir.file("staging.cue"));
        // The unnamed stream is destroyed at the end of this statement, so the sheet is flushed
        // and closed before the device opens it.
        std::ofstream(sheet) << discimage::cueSheet(c.named, testDisc);
        setenv("MCI_CDAUDIO_DEVICE", sheet.c_str(), 1);
        ASSERT_EQ(openType("CDAudio"), 0u);
        ASSERT_EQ(setTimeFormat(MCI_FORMAT_TMSF), 0u);
        EXPECT_EQ(status(MCI_STATUS_MEDIA_PRESENT), 1u);
        EXPECT_EQ(status(MCI_STATUS_NUMBER_OF_TRACKS), 3u);
        ASSERT_EQ(play(MCI_WAIT | MCI_FROM | MCI_TO, tmsf(3, 0, 0, 0), tmsf(3, 0, 0, 10)), 0u);
        EXPECT_EQ(played(), "3:0.." + std::to_string(10 * framesPerSector));
        // The sheet is still there, naming a file that is not: no disc, and the error says why.
        std::filesystem::remove(dir.file(c.onDisk));
        // Here the wait ends on the missing-file error, not on a readable disc.
        ASSERT_TRUE(discRead());
        EXPECT_EQ(status(MCI_STATUS_MEDIA_PRESENT), 0u);
        EXPECT_EQ(statusError(MCI_STATUS_NUMBER_OF_TRACKS), MCIERR_CD_SHEET_FILE_MISSING);
        ASSERT_EQ(close(id), 0u);
        opened.clear();
        std::filesystem::remove(sheet);
    }
}

TEST_F(CdAudioTest, ACdrdaoTocImageIsADriveToo) {
    // Supplies the .bin with the samples; the variable is then pointed at the .toc sheet, so the
    // cue sheet beside it is not the drive.
    discimage::writeDiscImage(cue, testDisc);
    const std::string toc = dir.file("disc.toc");
    discimage::writeTocSheet(toc, testDisc);
    setenv("MCI_CDAUDIO_DEVICE", toc.c_str(), 1);
    ASSERT_EQ(openType("CDAudio"), 0u);
    ASSERT_EQ(setTimeFormat(MCI_FORMAT_TMSF), 0u);
    EXPECT_EQ(status(MCI_STATUS_NUMBER_OF_TRACKS), 3u);
    EXPECT_EQ(status(MCI_STATUS_POSITION, 3), tmsf(3, 0, 0, 0));
    EXPECT_EQ(status(MCI_STATUS_LENGTH, 1), msf(0, 3, 0)) << "track 2's pregap counts in track 1";
    ASSERT_EQ(play(MCI_WAIT | MCI_FROM | MCI_TO, tmsf(1, 0, 1, 74), tmsf(2, 0, 0, 1)), 0u);
    // The run starts in track 1's last sector, 149 × 588 = 87612, passes through the whole pregap
    // and ends one sector into track 2.
    EXPECT_EQ(played(), "1:87612..88200, 2 pregap:0..44100, 2:0..588");

    ASSERT_EQ(door(MCI_SET_DOOR_OPEN), 0u);
    expectNoDisc(MCI_MODE_OPEN);
    // It is the .toc file that is touched: a change to the sheet the drive was opened with closes
    // the tray.
    std::filesystem::last_write_time(toc, std::filesystem::last_write_time(toc) + std::chrono::seconds(1));
    EXPECT_EQ(status(MCI_STATUS_MEDIA_PRESENT), 1u);
}

TEST_F(CdAudioTest, DataTracksAreListedButNeverPlayed) {
    // The fourth track is a data track of 75 sectors, which makes the disc 635 sectors long: 8 ×
    // 75 + 35, or 0:08:35.
    openDisc({{150}, {225, 75}, {110}, {75, 0, true}});
    EXPECT_EQ(status(MCI_STATUS_NUMBER_OF_TRACKS), 4u);
    EXPECT_EQ(status(MCI_STATUS_LENGTH, 4), msf(0, 1, 0));
    EXPECT_EQ(status(MCI_STATUS_LENGTH), msf(0, 8, 35));
    ASSERT_EQ(play(MCI_WAIT | MCI_FROM, tmsf(3, 0, 0, 0)), 0u);
    EXPECT_EQ(played(), "3:0..64680");
    EXPECT_EQ(status(MCI_STATUS_POSITION), tmsf(4, 0, 0, 0)) << "the audio ends where the data track starts";
    EXPECT_EQ(play(MCI_FROM, tmsf(4, 0, 0, 1)), MCIERR_OUTOFRANGE);
    // The end that a seek goes to is the end of the audio, sector 560, although the reported
    // length includes the data track.
    ASSERT_EQ(seek(MCI_SEEK_TO_END), 0u);
    EXPECT_EQ(status(MCI_STATUS_POSITION), tmsf(4, 0, 0, 0));
}

// Unlike a missing .cue file, which is an empty drive, these paths do not name a disc image or a
// CD drive at all, so the open itself must fail.
TEST_F(CdAudioTest, WhatIsNotADriveFailsTheOpenWithItsOwnError) {
    struct Case {
        const char* what;
        std::string path;
    };
    writePatternWav(dir.file("song.wav"), 100);
    std::filesystem::create_directory(dir.file("folder"));
    const Case cases[] = {
        {"a sound file", dir.file("song.wav")},
        {"a folder", dir.file("folder")},
        {"a character device", "/dev/null"},
        {"a device that does not exist", dir.file("sr9")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setenv("MCI_CDAUDIO_DEVICE", c.path.c_str(), 1);
        // Reset for each case, so the check below shows that neither failed open handed out a
        // device id.
        id = 0;
        EXPECT_EQ(openType("CDAudio"), MCIERR_CD_NOT_A_DRIVE);
        EXPECT_EQ(open(c.path, 0, "CDAudio"), MCIERR_CD_NOT_A_DRIVE) << "named as the element";
        EXPECT_EQ(id, 0);
    }
    EXPECT_NE(errorText(MCIERR_CD_NOT_A_DRIVE), "(no text)");
}

TEST_F(CdAudioTest, ABlockDeviceThatIsNotACdDriveFailsTheOpen) {
    std::string disk;
    // Takes the first candidate that exists as a block device and is readable; the disk.empty()
    // test keeps later ones from replacing it.
    for (const char* candidate : {"/dev/loop0", "/dev/vda", "/dev/sda"})
        if (std::filesystem::is_block_file(candidate) && access(candidate, R_OK) == 0 && disk.empty())
            disk = candidate;
    if (disk.empty())
        GTEST_SKIP() << "no block device this user can read";
    setenv("MCI_CDAUDIO_DEVICE", disk.c_str(), 1);
    EXPECT_EQ(openType("CDAudio"), MCIERR_CD_NOT_A_DRIVE) << disk;
}

// Asks libcdio for a system drive first, since the expected error can arise only on a machine that
// has none.
TEST_F(CdAudioTest, WithoutADriveTheOpenFailsWithItsOwnError) {
    driver_id_t driver = DRIVER_LINUX;
    char* systemDrive = cdio_get_default_device_driver(&driver);
    // Noted before the string is released: libcdio hands over an allocated string that the caller
    // must free, and free accepts the null of a machine without a drive.
    const bool hasDrive = systemDrive != nullptr;
    std::free(systemDrive);
    if (hasDrive)
        GTEST_SKIP() << "this machine has a CD drive";
    // SetUp pointed the variable at an image path. Without it the device has to look for a drive
    // of the system.
    unsetenv("MCI_CDAUDIO_DEVICE");
    EXPECT_EQ(openType("CDAudio"), MCIERR_CD_NO_DRIVE);
    EXPECT_EQ(id, 0);
    EXPECT_NE(errorText(MCIERR_CD_NO_DRIVE), "(no text)");
}

} // namespace
