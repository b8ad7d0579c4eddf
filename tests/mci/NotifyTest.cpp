// Notifications and the change signal: a request sent with MCI_NOTIFY posts exactly one notification
// of the kind that ended it, through the one descriptor the layer makes readable; a disc that plays
// into its next track raises the change signal without being asked.
#include <poll.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "DiscImage.h"
#include "MciFixture.h"

namespace {

// One frame a millisecond: a minute of audio in a small file.
constexpr int slowRate = 1000;
constexpr std::uint64_t minuteFrames = 60 * slowRate;

// Waits (on the descriptor, as a program's loop does) until it is readable, at most `seconds`.
bool descriptorReadable(double seconds) {
    pollfd watched{mciGetNotifyDescriptor(), POLLIN, 0};
    return poll(&watched, 1, static_cast<int>(seconds * 1000)) == 1;
}

class NotifyTest : public MciTest {
  protected:
    void SetUp() override {
        MciTest::SetUp();
        taken(); // what earlier tests of the process left
    }
    void TearDown() override {
        MciTest::TearDown();
        unsetenv("MCI_CDAUDIO_DEVICE");
    }

    std::vector<MCI_NOTIFICATION> taken() {
        std::vector<MCI_NOTIFICATION> all;
        MCI_NOTIFICATION one;
        while (mciGetNotification(one))
            all.push_back(one);
        return all;
    }
    // Every notification that came until `count` had, or the deadline passed.
    std::vector<MCI_NOTIFICATION> awaited(std::size_t count, double seconds = 20) {
        std::vector<MCI_NOTIFICATION> all;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (all.size() < count && std::chrono::steady_clock::now() < deadline) {
            descriptorReadable(0.1);
            for (const MCI_NOTIFICATION& one : taken())
                all.push_back(one);
        }
        return all;
    }
    MCIERROR notifiedPlay(std::uintptr_t callback, std::uintptr_t flags = 0, std::uint32_t from = 0) {
        MCI_PLAY_PARMS parms;
        parms.dwCallback = callback;
        parms.dwFrom = from;
        return mciSendCommandA(id, MCI_PLAY, MCI_NOTIFY | flags, reinterpret_cast<std::uintptr_t>(&parms));
    }
    void openMinute(const std::string& name = "minute.wav") {
        const std::string path = dir.file(name);
        writePatternWav(path, minuteFrames, slowRate);
        ASSERT_EQ(open(path), 0u);
    }
};

class NotifyCases : public NotifyTest {
  public:
    using MciTest::close;
    using MciTest::id;
    using MciTest::opened;
    using MciTest::play;
    using MciTest::send;
    void notified() { ASSERT_EQ(notifiedPlay(7), 0u); }
    void notifiedPaced() {
        unsetenv("SDL_DISKAUDIODELAY"); // in real time, so that the run is still going
        notified();
    }
    void openMinuteFile() { openMinute(); }
    void openShortFile() {
        const std::string path = dir.file("short.wav");
        writePatternWav(path, 3203);
        ASSERT_EQ(open(path), 0u);
    }
    void openFileCutAfterOpening() {
        const std::string path = dir.file("cut.wav");
        writePatternWav(path, minuteFrames, slowRate);
        ASSERT_EQ(open(path), 0u);
        std::filesystem::resize_file(path, std::filesystem::file_size(path) - (minuteFrames - 2000) * 4);
    }
    void openDisc() {
        const std::string cue = dir.file("disc.cue");
        setenv("MCI_CDAUDIO_DEVICE", cue.c_str(), 1);
        discimage::writeDiscImage(cue, {{750}});
        ASSERT_EQ(openType("CDAudio"), 0u);
        ASSERT_TRUE(waitUntil([&] { return status(MCI_STATUS_READY) == 1; }, 10));
    }
    void takeDiscOut() {
        ASSERT_TRUE(waitUntil([&] { return status(MCI_STATUS_POSITION) > 0; }, 10));
        std::filesystem::remove(dir.file("disc.cue"));
        std::filesystem::remove(dir.file("disc.bin"));
    }
};

struct Case {
    const char* name;
    // Opens a device and sends a play with MCI_NOTIFY and callback 7, and whatever ends it.
    std::function<void(NotifyCases&)> run;
    unsigned expected;
    MCIERROR lastError;
};

TEST_F(NotifyCases, EachRunPostsOneNotificationOfHowItEnded) {
    const Case cases[] = {
        {"played to the end",
         [](NotifyCases& c) {
             c.openShortFile();
             c.notified();
         },
         MCI_NOTIFY_SUCCESSFUL, 0},
        {"superseded by another play",
         [](NotifyCases& c) {
             c.openMinuteFile();
             c.notifiedPaced();
             ASSERT_EQ(c.play(MCI_FROM, 30000), 0u);
         },
         MCI_NOTIFY_SUPERSEDED, 0},
        {"stopped",
         [](NotifyCases& c) {
             c.openMinuteFile();
             c.notifiedPaced();
             ASSERT_EQ(c.send(MCI_STOP), 0u);
         },
         MCI_NOTIFY_ABORTED, 0},
        {"closed",
         [](NotifyCases& c) {
             c.openMinuteFile();
             c.notifiedPaced();
             ASSERT_EQ(c.close(c.id), 0u);
             c.opened.clear();
         },
         MCI_NOTIFY_ABORTED, 0},
        {"a file cut short",
         [](NotifyCases& c) {
             c.openFileCutAfterOpening();
             c.notified();
         },
         MCI_NOTIFY_FAILURE, MCIERR_HARDWARE},
        {"the disc taken out",
         [](NotifyCases& c) {
             c.openDisc();
             c.notifiedPaced();
             c.takeDiscOut();
         },
         MCI_NOTIFY_FAILURE, MCIERR_CD_NO_DISC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        c.run(*this);
        const std::vector<MCI_NOTIFICATION> got = awaited(1);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].wNotify, c.expected);
        EXPECT_EQ(got[0].dwCallback, 7u);
        EXPECT_TRUE(awaited(1, 0.3).empty()) << "a second notification for the same run";
        if (!opened.empty()) {
            EXPECT_EQ(status(MCI_STATUS_MODE) == MCI_MODE_PLAY ? 1u : 0u,
                      c.expected == MCI_NOTIFY_SUPERSEDED ? 1u : 0u);
            if (c.expected == MCI_NOTIFY_FAILURE) {
                EXPECT_EQ(status(MCI_STATUS_LAST_ERROR), c.lastError);
            }
            for (MCIDEVICEID device : opened)
                close(device);
            opened.clear();
        }
        taken();
    }
}

// A request that is done when it returns notifies at once; one that fails notifies nothing.
TEST_F(NotifyTest, ARequestDoneAtOnceNotifiesAtOnceAndAFailedOneNever) {
    openMinute();
    MCI_SEEK_PARMS seek;
    seek.dwCallback = 11;
    seek.dwTo = 5000;
    ASSERT_EQ(mciSendCommandA(id, MCI_SEEK, MCI_TO | MCI_NOTIFY, reinterpret_cast<std::uintptr_t>(&seek)),
              0u);
    seek.dwTo = 120000;
    ASSERT_EQ(mciSendCommandA(id, MCI_SEEK, MCI_TO | MCI_NOTIFY, reinterpret_cast<std::uintptr_t>(&seek)),
              MCIERR_OUTOFRANGE);
    const std::vector<MCI_NOTIFICATION> got = awaited(2, 0.5);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].wNotify, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(got[0].dwCallback, 11u);
    EXPECT_EQ(got[0].wDeviceID, id);
}

// No output at all: the play returns at once, and its run ends in a failure that says why.
TEST_F(NotifyTest, APlayWithNoOutputEndsInAFailure) {
    setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
    openMinute();
    ASSERT_EQ(notifiedPlay(3), 0u);
    const std::vector<MCI_NOTIFICATION> got = awaited(1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].wNotify, MCI_NOTIFY_FAILURE);
    EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_STOP);
    EXPECT_EQ(status(MCI_STATUS_LAST_ERROR), MCIERR_NO_AUDIO_OUTPUT);
}

// A disc playing into its next track raises the change signal without a request: a view of the
// player learns of the new track from the descriptor, not by asking.
TEST_F(NotifyTest, ADiscPlayingIntoItsNextTrackSignalsTheChange) {
    unsetenv("SDL_DISKAUDIODELAY");
    const std::string cue = dir.file("disc.cue");
    setenv("MCI_CDAUDIO_DEVICE", cue.c_str(), 1);
    discimage::writeDiscImage(cue, {{60}, {300}, {60}}); // 0.8 s, 4 s, 0.8 s
    ASSERT_EQ(openType("CDAudio"), 0u);
    ASSERT_TRUE(waitUntil([&] { return status(MCI_STATUS_READY) == 1; }, 10));
    ASSERT_EQ(play(0), 0u);
    ASSERT_TRUE(waitUntil([&] { return status(MCI_STATUS_POSITION) > 100; }, 10));
    taken();
    ASSERT_EQ(status(MCI_STATUS_CURRENT_TRACK), 1u);
    ASSERT_TRUE(descriptorReadable(10)) << "no signal as the second track began";
    EXPECT_TRUE(taken().empty()) << "a change is no notification";
    EXPECT_EQ(status(MCI_STATUS_CURRENT_TRACK), 2u)
        << "signalled before the track was heard, or only at the end";
}

} // namespace
