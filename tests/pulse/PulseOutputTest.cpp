// Playing through libpulse into a private PulseAudio server whose null sink's monitor is recorded:
// what reaches the sink, when, and what the device reports meanwhile. SDL_AUDIODRIVER is unset,
// which chooses libpulse.
#include <algorithm>
#include <cstdlib>
#include <future>
#include <memory>

#include "MciFixture.h"
#include "MonitorRecorder.h"
#include "PrivateServer.h"

namespace {

constexpr int rate = PrivateServer::rate;
const std::vector<std::string> ourStream{"Playback"};

std::uint64_t frameAt(std::uint32_t milliseconds) {
    return (static_cast<std::uint64_t>(milliseconds) * rate + 999) / 1000;
}

// Where the sound in a recording ends, in recorded frames.
std::uint64_t endOfSound(const std::vector<std::byte>& recording) {
    std::uint64_t end = recording.size() / MonitorRecorder::frameBytes;
    const auto silent = [&](std::uint64_t frame) {
        const auto first = recording.begin() + static_cast<long>(frame * MonitorRecorder::frameBytes);
        return std::all_of(first, first + MonitorRecorder::frameBytes,
                           [](std::byte b) { return b == std::byte{0}; });
    };
    while (end > 0 && silent(end - 1))
        --end;
    return end;
}

class PulseOutputTest : public MciTest {
  protected:
    void SetUp() override {
        if (!PrivateServer::installed())
            GTEST_SKIP() << "the pulseaudio program is not installed: these tests play through a private "
                            "PulseAudio server (scripts/setup.sh installs it)";
        MciTest::SetUp();
        unsetenv("SDL_AUDIODRIVER");
        startServer();
    }
    void TearDown() override {
        MciTest::TearDown(); // the devices close while the server is still there
        recorder.reset();
        server.reset();
    }
    void startServer() {
        server = std::make_unique<PrivateServer>(dir.file("pulse"));
        ASSERT_TRUE(server->answering()) << "the private server did not start: " << server->log();
        recorder = std::make_unique<MonitorRecorder>(rate);
        ASSERT_TRUE(recorder->started()) << "the sink's monitor could not be recorded";
    }

    std::string openPattern(double seconds) {
        const std::string file = dir.file("pattern.wav");
        frames = static_cast<std::uint64_t>(seconds * rate);
        writePatternWav(file, frames, rate);
        EXPECT_EQ(open(file), 0u);
        return file;
    }
    // Waits until the recording has grown by 300 ms more, so that whatever had reached the sink by
    // now is in it.
    void recordOn() {
        const std::uint64_t until = recorder->framesRecorded() + rate * 3 / 10;
        ASSERT_TRUE(waitUntil([&] { return recorder->framesRecorded() >= until; }, 5))
            << "the recording stopped growing";
    }
    bool streamsAre(const std::vector<std::string>& names) {
        return waitUntil([&] { return server->playbackStreams() == names; }, 5);
    }
    std::uint32_t position() { return status(MCI_STATUS_POSITION); }

    std::unique_ptr<PrivateServer> server;
    std::unique_ptr<MonitorRecorder> recorder;
    std::uint64_t frames = 0;
};

TEST_F(PulseOutputTest, EveryFrameReachesTheSinkUnchangedAndInOrder) {
    openPattern(1);
    ASSERT_EQ(play(MCI_WAIT), 0u);
    recordOn();
    EXPECT_EQ(differenceBetween(withoutSilence(recorder->recording(), 4), patternBytes(0, frames)), "");
}

TEST_F(PulseOutputTest, TheEndIsReportedWhenTheLastFrameReachesTheSink) {
    openPattern(2);
    ASSERT_EQ(play(MCI_WAIT), 0u);
    const double reported = MonitorRecorder::seconds();
    recordOn();
    const std::vector<std::byte> recording = recorder->recording();
    ASSERT_EQ(differenceBetween(withoutSilence(recording, 4), patternBytes(0, frames)), "");
    const double heard = recorder->reachedAt(endOfSound(recording));
    EXPECT_NEAR(reported, heard, 0.1)
        << "reported " << (reported - heard) * 1000 << " ms after the last frame";
}

TEST_F(PulseOutputTest, ThePositionFollowsWhatReachesTheSink) {
    openPattern(3);
    struct Sample {
        double time;
        std::uint32_t position;
    };
    std::vector<Sample> samples;
    ASSERT_EQ(play(0), 0u);
    for (std::uint32_t target = 200; target <= 2600; target += 200)
        ASSERT_TRUE(waitUntil(
            [&] {
                const double before = MonitorRecorder::seconds();
                const std::uint32_t at = position();
                if (at >= target)
                    samples.push_back({(before + MonitorRecorder::seconds()) / 2, at});
                return at >= target;
            },
            5))
            << "the position did not reach " << target << " ms";
    waitWhilePlaying();
    recordOn();
    const std::vector<std::byte> recording = recorder->recording();
    ASSERT_EQ(differenceBetween(withoutSilence(recording, 4), patternBytes(0, frames)), "");
    const auto start = static_cast<double>(recorder->firstSoundFrom(0).value_or(0));
    for (const Sample& sample : samples) {
        const double reached = (recorder->framesReachedBy(sample.time) - start) * 1000 / rate;
        EXPECT_NEAR(sample.position + 0.5, reached, 10) << "the sink had " << reached << " ms";
    }
}

TEST_F(PulseOutputTest, PauseResumeStopAndSeekLoseNoFrameAndRepeatNone) {
    openPattern(3);
    EXPECT_TRUE(streamsAre({})) << "a stream is held before playing";
    ASSERT_EQ(play(0), 0u);
    EXPECT_TRUE(streamsAre(ourStream)) << "no stream of ours while playing";
    ASSERT_TRUE(waitUntil([&] { return position() >= 500; }, 5));
    ASSERT_EQ(send(MCI_PAUSE), 0u);
    EXPECT_EQ(server->playbackStreams(), std::vector<std::string>{}) << "a stream is held while paused";
    const std::uint32_t paused = position();
    ASSERT_EQ(send(MCI_RESUME), 0u);
    ASSERT_TRUE(waitUntil([&] { return position() >= paused + 500; }, 5));
    ASSERT_EQ(send(MCI_STOP), 0u);
    EXPECT_EQ(server->playbackStreams(), std::vector<std::string>{}) << "a stream is held while stopped";
    const std::uint32_t stopped = position();
    ASSERT_EQ(seek(MCI_TO, 2000), 0u);
    ASSERT_EQ(play(MCI_WAIT), 0u);
    recordOn();

    const std::vector<std::uint64_t> played = patternFramesIn(recorder->recording());
    ASSERT_FALSE(played.empty());
    const auto gap = std::adjacent_find(played.begin(), played.end(),
                                        [](std::uint64_t a, std::uint64_t b) { return b != a + 1; });
    const std::uint64_t stoppedAt = (gap == played.end() ? played.back() : *gap) + 1;
    EXPECT_EQ(describeRuns(played), "0.." + std::to_string(stoppedAt) + ", " + std::to_string(frameAt(2000)) +
                                        ".." + std::to_string(frames));
    EXPECT_EQ(stoppedAt * 1000 / rate, stopped) << "the position after stopping is not the last frame played";
}

TEST_F(PulseOutputTest, APlayAfterTheServerRestartedConnectsAgain) {
    openPattern(1);
    recorder.reset();
    server.reset();
    startServer();
    ASSERT_EQ(play(MCI_WAIT), 0u);
    recordOn();
    EXPECT_EQ(differenceBetween(withoutSilence(recorder->recording(), 4), patternBytes(0, frames)), "");
}

TEST_F(PulseOutputTest, AServerThatGoesAwayEndsTheWaitingPlayWithAnError) {
    openPattern(3);
    std::future<MCIERROR> played = std::async(std::launch::async, [this] { return play(MCI_WAIT); });
    ASSERT_TRUE(waitUntil([&] { return position() >= 200; }, 5));
    recorder.reset();
    server.reset();
    ASSERT_EQ(played.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(played.get(), MCIERR_NO_AUDIO_OUTPUT);
    EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_STOP);
}

} // namespace
