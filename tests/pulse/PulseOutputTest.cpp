// Playing through libpulse into a private PulseAudio server whose null sink's monitor is recorded:
// what reaches the sink, when, and what the device reports meanwhile. SDL_AUDIODRIVER is unset,
// which chooses libpulse.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "DiscImage.h"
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
        if (server)
            server->thaw();  // the recorder's reads wait on the server
        MciTest::TearDown(); // the devices close while the server is still there
        recorder.reset();
        server.reset();
    }
    void startServer(PrivateServer::Sink sink = PrivateServer::Sink::Steady) {
        server = std::make_unique<PrivateServer>(dir.file("pulse"), sink);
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

// A sink that rewinds (as a sound card's does) holds more than the stream asked for, and the
// server's reports of what was played come in behind where the position had been carried on to
// between them, most in a run's last second: the position shown still never runs back.
TEST_F(PulseOutputTest, OnASinkThatRewindsThePositionNeverRunsBack) {
    recorder.reset();
    server.reset();
    startServer(PrivateServer::Sink::Rewinding);
    openPattern(2);
    ASSERT_EQ(play(0), 0u);
    std::uint32_t shown = 0;
    std::string backwards;
    ASSERT_TRUE(waitUntil(
        [&] {
            const bool playing = status(MCI_STATUS_MODE) == MCI_MODE_PLAY;
            const std::uint32_t now = position();
            if (now < shown)
                backwards += " " + std::to_string(shown) + "->" + std::to_string(now);
            shown = std::max(shown, now);
            return !playing;
        },
        10))
        << "the run did not end";
    EXPECT_EQ(backwards, "") << "the position ran back (ms)";
    EXPECT_EQ(position(), status(MCI_STATUS_LENGTH));
}

TEST_F(PulseOutputTest, PauseResumeStopAndSeekLoseNoFrameAndRepeatNone) {
    openPattern(3);
    EXPECT_TRUE(streamsAre({})) << "a stream is held before playing";
    ASSERT_EQ(play(0), 0u);
    EXPECT_TRUE(streamsAre(ourStream)) << "no stream of ours while playing";
    ASSERT_TRUE(waitUntil([&] { return position() >= 500; }, 5));
    ASSERT_EQ(send(MCI_PAUSE), 0u);
    EXPECT_TRUE(streamsAre({})) << "a stream is held while paused";
    const std::uint32_t paused = position();
    ASSERT_EQ(send(MCI_RESUME), 0u);
    ASSERT_TRUE(waitUntil([&] { return position() >= paused + 500; }, 5));
    ASSERT_EQ(send(MCI_STOP), 0u);
    EXPECT_TRUE(streamsAre({})) << "a stream is held while stopped";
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

// Every request a player sends while the server is frozen, each of which must return at once.
struct TimedRequest {
    const char* name;
    std::function<MCIERROR()> send;
};

// The longest time any of the requests took, in milliseconds; fails on any that did not succeed.
double longestOf(const std::vector<TimedRequest>& requests) {
    double longest = 0;
    for (const TimedRequest& request : requests) {
        const double before = MonitorRecorder::seconds();
        EXPECT_EQ(request.send(), 0u) << request.name;
        const double took = (MonitorRecorder::seconds() - before) * 1000;
        EXPECT_LT(took, 250) << request.name << " waited on the frozen server";
        longest = std::max(longest, took);
    }
    return longest;
}

// The sound server goes away in the middle of a run and another takes its place (a restart): the
// run goes on from the last frame heard and plays to its end on the new server, which hears the
// rest of the file, in order, and nothing twice.
TEST_F(PulseOutputTest, ARunPlaysOnThroughARestartOfTheServer) {
    openPattern(3);
    ASSERT_EQ(play(0), 0u);
    ASSERT_TRUE(waitUntil([&] { return position() >= 600; }, 5));
    recorder.reset();
    server.reset();
    startServer();
    ASSERT_TRUE(waitUntil([&] { return status(MCI_STATUS_MODE) != MCI_MODE_PLAY; }, 15));
    EXPECT_EQ(position(), status(MCI_STATUS_LENGTH)) << "the run did not reach its end";
    recordOn();
    const std::vector<std::uint64_t> heard = patternFramesIn(recorder->recording());
    ASSERT_FALSE(heard.empty()) << "the new server heard nothing";
    EXPECT_EQ(describeRuns(heard), std::to_string(heard.front()) + ".." + std::to_string(frames));
    EXPECT_LT(heard.front(), frameAt(1000)) << "the run went on far beyond where it was cut off";
}

// A frozen server (stopped, not gone) holds up no request; the run it stops playing ends as a stop
// after two seconds, with the position kept where it was; once the server goes on, Play plays the
// rest.
TEST_F(PulseOutputTest, AFrozenServerHoldsUpNoRequestAndTheNextPlayWorksOnceItThaws) {
    openPattern(4);
    ASSERT_EQ(play(0), 0u);
    ASSERT_TRUE(waitUntil([&] { return position() >= 500; }, 5));
    server->freeze();
    longestOf({{"status", [&] { return status(MCI_STATUS_POSITION) > 0 ? 0u : 1u; }},
               {"pause", [&] { return send(MCI_PAUSE); }},
               {"play", [&] { return play(0); }},
               {"stop", [&] { return send(MCI_STOP); }},
               {"play again", [&] { return play(0); }}});
    ASSERT_TRUE(waitUntil([&] { return status(MCI_STATUS_MODE) == MCI_MODE_STOP; }, 10))
        << "the run on the frozen server did not end";
    const std::uint32_t kept = position();
    EXPECT_GE(kept, 400u);
    EXPECT_LT(kept, 3000u);
    server->thaw();
    ASSERT_EQ(play(MCI_WAIT), 0u);
    EXPECT_EQ(position(), status(MCI_STATUS_LENGTH));
}

// A server that freezes under a run with no request after it: the run ends two seconds after the
// last frame heard, as a stop with the position kept (a margin for a busy machine, well short of the
// four seconds and more that a stall and a whole ride-out added up to).
TEST_F(PulseOutputTest, AFrozenServerIsGivenUpTwoSecondsAfterTheLastFrameHeard) {
    openPattern(5);
    ASSERT_EQ(play(0), 0u);
    ASSERT_TRUE(waitUntil([&] { return position() >= 500; }, 5));
    server->freeze();
    const double frozenAt = MonitorRecorder::seconds();
    ASSERT_TRUE(waitUntil([&] { return status(MCI_STATUS_MODE) == MCI_MODE_STOP; }, 10))
        << "the run on the frozen server did not end";
    EXPECT_LT(MonitorRecorder::seconds() - frozenAt, 3.5) << "the frozen server was not given up in time";
    EXPECT_EQ(status(MCI_STATUS_LAST_ERROR), MCIERR_NO_AUDIO_OUTPUT);
    server->thaw();
}

// The server took every frame of a short run but never answers its drain (here it is frozen just
// after; a server can also lose a drain when its sink rewinds another stream): once every frame
// counts as played, the run ends as played out, at its end and without an error, instead of being
// ridden out as a lost output (which ended it two seconds on with an error, and a play with
// MCI_WAIT ten seconds on).
TEST_F(PulseOutputTest, ARunWhoseDrainIsNeverAnsweredEndsAsPlayedOut) {
    openPattern(0.5);
    ASSERT_EQ(play(0), 0u);
    ASSERT_TRUE(waitUntil([&] { return position() >= 100; }, 5));
    server->freeze();
    ASSERT_TRUE(waitUntil([&] { return status(MCI_STATUS_MODE) == MCI_MODE_STOP; }, 10))
        << "the run did not end";
    EXPECT_EQ(position(), status(MCI_STATUS_LENGTH));
    EXPECT_EQ(status(MCI_STATUS_LAST_ERROR), 0u);
    server->thaw();
}

// Frozen before the first play: the output is chosen on the stream's worker, so opening, playing,
// asking and closing all return at once.
TEST_F(PulseOutputTest, AServerFrozenBeforeTheFirstPlayHoldsUpNoRequest) {
    const std::string file = dir.file("pattern.wav");
    writePatternWav(file, rate, rate);
    server->freeze();
    longestOf({{"open", [&] { return open(file); }},
               {"play", [&] { return play(0); }},
               {"status", [&] { return status(MCI_STATUS_MODE) == MCI_MODE_PLAY ? 0u : 1u; }},
               {"stop", [&] { return send(MCI_STOP); }},
               {"close", [&] { return close(id); }}});
    opened.clear();
}

// The server goes away in the middle of a run and stays away: after two seconds without one the run
// ends as a stop, with the position kept where the sound stopped and the reason told.
TEST_F(PulseOutputTest, AServerGoneForGoodEndsTheRunAsAStopWithThePositionKept) {
    openPattern(3);
    ASSERT_EQ(play(0), 0u);
    ASSERT_TRUE(waitUntil([&] { return position() >= 300; }, 5));
    recorder.reset();
    server.reset();
    ASSERT_TRUE(waitUntil([&] { return status(MCI_STATUS_MODE) == MCI_MODE_STOP; }, 10));
    EXPECT_GE(position(), 200u);
    EXPECT_LT(position(), 2000u);
    EXPECT_EQ(status(MCI_STATUS_LAST_ERROR), MCIERR_NO_AUDIO_OUTPUT);
    // A server back later: the next Play plays the rest, and the last error is gone with it.
    startServer();
    ASSERT_EQ(play(MCI_WAIT), 0u);
    EXPECT_EQ(position(), status(MCI_STATUS_LENGTH));
    EXPECT_EQ(status(MCI_STATUS_LAST_ERROR), 0u);
}

// A disc heard through the server as the players drive it: Pause then Play (a plain play, as the
// mini player sends) goes on at the frame where the sound stopped, and Next while playing (a play
// from the next track's start) is heard from that track's first frame: nothing lost, nothing twice.
TEST_F(PulseOutputTest, ADiscPausedAndPlayedThenSentToItsNextTrackIsHeardWhole) {
    const std::string cue = dir.file("disc.cue");
    discimage::writeDiscImage(cue, {{3 * 75}, {1 * 75}});
    setenv("MCI_CDAUDIO_DEVICE", cue.c_str(), 1);
    ASSERT_EQ(openType("CDAudio"), 0u);
    unsetenv("MCI_CDAUDIO_DEVICE");
    MCI_SET_PARMS tmsf{};
    tmsf.dwTimeFormat = MCI_FORMAT_TMSF;
    ASSERT_EQ(
        mciSendCommandA(id, MCI_SET, MCI_WAIT | MCI_SET_TIME_FORMAT, reinterpret_cast<std::uintptr_t>(&tmsf)),
        0u);
    const auto secondsIn = [&] { return MCI_TMSF_SECOND(position()); };

    ASSERT_EQ(play(0), 0u);
    ASSERT_TRUE(waitUntil([&] { return position() >= MCI_MAKE_TMSF(1, 0, 0, 30); }, 5));
    ASSERT_EQ(send(MCI_PAUSE), 0u);
    recordOn();
    ASSERT_EQ(play(0), 0u);
    ASSERT_TRUE(waitUntil([&] { return secondsIn() >= 1; }, 5));
    ASSERT_EQ(play(MCI_FROM, MCI_MAKE_TMSF(2, 0, 0, 0)), 0u);
    ASSERT_TRUE(waitUntil([&] { return status(MCI_STATUS_MODE) != MCI_MODE_PLAY; }, 10));
    recordOn();

    const std::string heard = discpattern::describeFrames(recorder->recording());
    EXPECT_TRUE(heard.starts_with("1:0..")) << heard;
    const std::string track2 = ", 2:0.." + std::to_string(75 * discimage::sectorFrames);
    EXPECT_TRUE(heard.ends_with(track2) && heard.find(", ") == heard.rfind(", ")) << "heard: " << heard;
}

} // namespace
