// The poller that keeps a real drive's state: a drive that takes a second for each answer (as one
// spinning a disc up does) holds up no request, a tray moves on the poller's thread, and an answer
// the drive gave before the tray moved never replaces the state the move set.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "TestAudio.h"
#include "mci/cdaudio/DrivePoller.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using mci::DiscPresence;

// The drive the poller reads: what it holds, how long each answer after the first takes, and how
// often its tray was moved.
struct SlowDrive {
    std::atomic<DiscPresence> presence{DiscPresence::NoDisc};
    std::atomic<int> answerMs{0};
    std::atomic<int> trayMoves{0};
    std::atomic<bool> answering{false};
};

// Runs request and returns how long it took.
template <class Request> Clock::duration Timed(Request request) {
    const Clock::time_point before = Clock::now();
    request();
    return Clock::now() - before;
}

TEST(DrivePollerTest, ASlowDriveHoldsUpNoRequestAndItsTrayMovesOnThePollersThread) {
    auto drive = std::make_shared<SlowDrive>();
    auto poller = mci::DrivePoller::start(
        [drive] {
            const DiscPresence presence = drive->presence;
            drive->answering = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(drive->answerMs.load()));
            drive->answering = false;
            return mci::DriveState{presence, {}};
        },
        50ms);
    EXPECT_EQ(poller->last().presence, DiscPresence::NoDisc) << "the first answer is read at the start";

    drive->answerMs = 1000;
    drive->presence = DiscPresence::DiscIn;
    Clock::duration longest{};
    const auto sawDisc = [&] {
        bool in = false;
        longest = std::max(longest, Timed([&] { in = poller->last().presence == DiscPresence::DiscIn; }));
        return in;
    };
    EXPECT_TRUE(waitUntil(sawDisc, 5)) << "the disc is seen once the drive has answered";
    EXPECT_LT(longest, 100ms) << "a request waited for the drive";

    // In the middle of one of the drive's one-second answers, which tells of the disc, the tray is
    // ejected: the eject must win over that answer.
    ASSERT_TRUE(waitUntil([&] { return drive->answering.load(); }, 5));
    const auto eject = [drive] {
        ++drive->trayMoves;
        drive->presence = DiscPresence::TrayOpen;
        return MCIERROR{0};
    };
    EXPECT_LT(Timed([&] { poller->moveTray(eject, DiscPresence::TrayOpen); }), 100ms);
    const Clock::time_point ejected = Clock::now();
    bool alwaysOpen = true;
    waitUntil(
        [&] {
            alwaysOpen = alwaysOpen && poller->last().presence == DiscPresence::TrayOpen;
            return !alwaysOpen || Clock::now() - ejected > 2500ms;
        },
        5);
    EXPECT_TRUE(alwaysOpen) << "an answer from before the eject replaced the open tray";
    EXPECT_EQ(drive->trayMoves, 1);

    EXPECT_LT(Timed([&] { poller->stop(); }), 100ms) << "stopping waited for the drive";
}

} // namespace
