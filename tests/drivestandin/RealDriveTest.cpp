// The CD audio device on a real drive, as the kernel presents one: the stand-in (DriveStandIn.cpp,
// preloaded) answers for /dev/sr-test0 from a disc image and a scenario, so that libcdio's Linux
// driver, paranoia's checked reads, the drive poller and the tray moves run as they do with a drive.
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "DiscImage.h"
#include "MciFixture.h"

namespace {

constexpr const char* device = "/dev/sr-test0";
constexpr std::uint64_t sectorFrames = discimage::sectorFrames;

// Three tracks: 2 s, 1 s and 1 s.
const std::vector<discimage::ImageTrack> disc = {{150}, {75}, {75}};

class RealDriveTest : public MciTest {
  protected:
    void SetUp() override {
        MciTest::SetUp();
        setenv("DRIVESTANDIN_DEVICE", device, 1);
        setenv("MCI_CDAUDIO_DEVICE", device, 1);
        const std::vector<std::byte> bin = discimage::discBytes(disc);
        discimage::writeWhole(dir.file("disc.bin"), bin.data(), bin.size());
    }
    void TearDown() override {
        MciTest::TearDown();
        unsetenv("MCI_CDAUDIO_DEVICE");
    }
    // The scenario: the disc, its tracks and CD-TEXT, and the lines given.
    void scenario(const std::string& more = "") {
        const std::string path = dir.file("scenario");
        std::ofstream(path) << "image " << dir.file("disc.bin")
                            << "\ntracks 0 150 225\ntitle Quill Sessions\n"
                            << "performer The Band\ntrack 2 title Second Wind\n"
                            << more;
        setenv("DRIVESTANDIN_SCENARIO", path.c_str(), 1);
    }
    bool ready() {
        return waitUntil([&] { return status(MCI_STATUS_READY) == 1; }, 20);
    }
    std::string info(std::uintptr_t which, std::uint32_t track = 0) {
        char text[128] = "";
        MCI_INFO_PARMSA parms;
        parms.lpstrReturn = text;
        parms.dwRetSize = sizeof text;
        parms.dwTrack = track;
        const MCIERROR error = mciSendCommandA(id, MCI_INFO, which | MCI_WAIT | (track ? MCI_TRACK : 0),
                                               reinterpret_cast<std::uintptr_t>(&parms));
        return error == 0 ? text : "error " + std::to_string(error);
    }
    // Opens the device on the drive, in milliseconds, and waits until the disc has been read.
    void openDrive() {
        ASSERT_EQ(openType("CDAudio"), 0u);
        MCI_SET_PARMS parms;
        parms.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
        ASSERT_EQ(mciSendCommandA(id, MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT,
                                  reinterpret_cast<std::uintptr_t>(&parms)),
                  0u);
        ASSERT_TRUE(ready()) << "the disc was not read";
    }
    std::string played() const { return discpattern::describeFrames(output()); }
    // How many output frames after track 1's frame `first` its frame `last` came.
    std::uint64_t outputFramesBetween(std::uint64_t first, std::uint64_t last) const {
        const std::vector<std::byte> out = output();
        std::uint64_t at[2] = {0, 0};
        for (std::size_t i = 0; i + 4 <= out.size(); i += 4) {
            const discpattern::FrameOrigin origin = discpattern::originOf(out.data() + i);
            if (origin.track == 1 && !origin.pregap && (origin.frame == first || origin.frame == last))
                at[origin.frame == last] = i / 4;
        }
        return at[1] - at[0];
    }
};

TEST_F(RealDriveTest, TheDriveGivesItsTracksAndCdText) {
    scenario();
    openDrive();
    EXPECT_EQ(status(MCI_STATUS_NUMBER_OF_TRACKS), 3u);
    EXPECT_EQ(status(MCI_STATUS_LENGTH), 4000u) << "milliseconds";
    EXPECT_EQ(status(MCI_STATUS_LENGTH, 2), 1000u);
    EXPECT_EQ(status(MCI_STATUS_POSITION, 3), 3000u);
    EXPECT_EQ(info(MCI_INFO_TITLE), "Quill Sessions");
    EXPECT_EQ(info(MCI_INFO_PERFORMER), "The Band");
    EXPECT_EQ(info(MCI_INFO_TITLE, 2), "Second Wind");
    EXPECT_EQ(info(MCI_INFO_TITLE, 1), "");
}

// Played through paranoia's checked reads, frame for frame, across a track boundary.
TEST_F(RealDriveTest, APlayAcrossATrackBoundaryIsBitExact) {
    scenario();
    openDrive();
    ASSERT_EQ(play(MCI_WAIT | MCI_FROM | MCI_TO, 1500, 2500), 0u);
    EXPECT_EQ(played(), "1:66150..88200, 2:0..22050");
}

// A scratch that paranoia's retries get through plays as the disc holds it; one that never reads
// plays as silence of exactly its sector, and the run goes on to its end.
TEST_F(RealDriveTest, ScratchesPlayThroughOrAsSilenceOfTheirLength) {
    const struct {
        const char* scratch;
        std::string heard;
    } cases[] = {
        {"scratch 100 3", "1:0..88200, 2:0..44100, 3:0..44100"},
        {"scratch 100 always", "1:0..58800, 1:59388..88200, 2:0..44100, 3:0..44100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scratch);
        scenario(std::string(c.scratch) + "\n");
        openDrive();
        ASSERT_EQ(play(MCI_WAIT), 0u);
        EXPECT_EQ(played(), c.heard);
        // At least the sector's length of silence (the unpaced output adds more wherever the ring
        // ran dry on a busy machine); the frames around it show that nothing else went missing.
        EXPECT_GE(outputFramesBetween(58799, 59388), 589u) << "the scratch's sector took its own length";
        ASSERT_EQ(close(id), 0u);
        opened.clear();
    }
}

// A disc that takes seconds to spin up holds up no request: the open returns with the disc not
// ready, and a play asked for meanwhile starts once the disc has been read.
TEST_F(RealDriveTest, ASpinningUpDiscHoldsUpNoRequest) {
    scenario("spinup 2000\n");
    const auto opening = std::chrono::steady_clock::now();
    ASSERT_EQ(openType("CDAudio"), 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - opening, std::chrono::milliseconds(1000));
    EXPECT_EQ(status(MCI_STATUS_MEDIA_PRESENT), 1u);
    EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_NOT_READY);
    ASSERT_EQ(play(0), 0u);
    EXPECT_TRUE(waitUntil([&] { return status(MCI_STATUS_MODE) == MCI_MODE_PLAY; }, 20))
        << "the play asked for while the disc spun up did not start";
    EXPECT_GE(std::chrono::steady_clock::now() - opening, std::chrono::milliseconds(1900));
}

// The tray as the device moves it, and a disc taken out and another put in by hand.
TEST_F(RealDriveTest, TheTrayAndTheDiscFollowTheDrive) {
    scenario("out 1500\nin 2500\n");
    openDrive();
    ASSERT_EQ(send(MCI_SET, MCI_SET_DOOR_OPEN | MCI_WAIT), 0u);
    EXPECT_TRUE(waitUntil([&] { return status(MCI_STATUS_MODE) == MCI_MODE_OPEN; }, 5))
        << "the tray did not open";
    EXPECT_EQ(status(MCI_STATUS_MEDIA_PRESENT), 0u);
    ASSERT_EQ(send(MCI_SET, MCI_SET_DOOR_CLOSED | MCI_WAIT), 0u);
    EXPECT_TRUE(waitUntil([&] { return status(MCI_STATUS_READY) == 1; }, 10))
        << "the disc was not read again";
    EXPECT_TRUE(waitUntil([&] { return status(MCI_STATUS_MEDIA_PRESENT) == 0; }, 10)) << "the disc taken out";
    EXPECT_TRUE(waitUntil([&] { return status(MCI_STATUS_READY) == 1; }, 10)) << "the disc put back";
    EXPECT_EQ(status(MCI_STATUS_NUMBER_OF_TRACKS), 3u);
}

// A drive unplugged while it plays: the run ends as a failure, and no request or close waits on it.
TEST_F(RealDriveTest, ADriveUnpluggedWhilePlayingEndsTheRunAndHoldsNothingUp) {
    unsetenv("SDL_DISKAUDIODELAY"); // in real time, so that the run is still going
    scenario("unplug 1000\n");
    openDrive();
    MCI_PLAY_PARMS parms;
    parms.dwCallback = 5;
    ASSERT_EQ(mciSendCommandA(id, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<std::uintptr_t>(&parms)), 0u);
    MCI_NOTIFICATION notification;
    bool notified = false;
    EXPECT_TRUE(waitUntil(
        [&] {
            while (mciGetNotification(notification))
                notified = notified || notification.dwCallback == 5;
            return notified;
        },
        20))
        << "no notification of the run's end";
    EXPECT_EQ(notification.wNotify, MCI_NOTIFY_FAILURE);
    EXPECT_NE(status(MCI_STATUS_MODE), MCI_MODE_PLAY);
    const auto closing = std::chrono::steady_clock::now();
    ASSERT_EQ(close(id), 0u);
    opened.clear();
    EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::milliseconds(500));
}

// A drive empty when the device opens: no disc, then the disc put in is read and plays.
TEST_F(RealDriveTest, ADiscPutInAfterTheOpenIsReadAndPlays) {
    scenario("out 0\nin 1500\nspinup 500\n");
    ASSERT_EQ(openType("CDAudio"), 0u);
    EXPECT_EQ(status(MCI_STATUS_MEDIA_PRESENT), 0u);
    ASSERT_TRUE(waitUntil([&] { return status(MCI_STATUS_READY) == 1; }, 20))
        << "the disc put in was not read";
    ASSERT_EQ(play(MCI_WAIT | MCI_TO, 0, MCI_MAKE_MSF(0, 1, 0)), 0u);
    EXPECT_EQ(played(), "1:0..44100");
}

// A drive that cannot tell its status: the disc is read all the same.
TEST_F(RealDriveTest, ADriveWithoutStatusIsReadAllTheSame) {
    scenario("noinfo\n");
    openDrive();
    EXPECT_EQ(status(MCI_STATUS_NUMBER_OF_TRACKS), 3u);
}

// A disc image on a disk with a bad spot: an I/O error that passes is read again and the sector
// plays as it is; one that stays plays as silence of its sector's length, and the run goes on.
TEST_F(RealDriveTest, AnImagesReadErrorsAreTriedAgainOrPlayAsSilence) {
    const std::string cue = dir.file("image.cue");
    discimage::writeDiscImage(cue, disc);
    setenv("MCI_CDAUDIO_DEVICE", cue.c_str(), 1);
    setenv("DRIVESTANDIN_FAULTY_FILE", dir.file("image.bin").c_str(), 1);
    setenv("DRIVESTANDIN_FAULTY_SECTORS", "100:1 120:always", 1);
    ASSERT_EQ(openType("CDAudio"), 0u);
    ASSERT_TRUE(waitUntil([&] { return status(MCI_STATUS_READY) == 1; }, 10));
    ASSERT_EQ(play(MCI_WAIT), 0u);
    unsetenv("DRIVESTANDIN_FAULTY_FILE");
    EXPECT_EQ(played(), "1:0..70560, 1:71148..88200, 2:0..44100, 3:0..44100");
    EXPECT_GE(outputFramesBetween(70559, 71148), 589u) << "the bad sector took its own length";
    EXPECT_EQ(status(MCI_STATUS_LAST_ERROR), 0u);
}

} // namespace

// The stand-in answers only when it is preloaded: the program starts itself again with it (and
// tells a sanitizer's runtime that it need not be the first library loaded).
int main(int argc, char** argv) {
    const char* preloaded = std::getenv("LD_PRELOAD");
    if (preloaded == nullptr || std::strstr(preloaded, DRIVE_STANDIN) == nullptr) {
        setenv("LD_PRELOAD", DRIVE_STANDIN, 1);
        setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 0);
        execv("/proc/self/exe", argv);
        std::perror("drive_tests: starting again with the drive stand-in");
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
