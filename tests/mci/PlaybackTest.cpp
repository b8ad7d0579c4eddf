// Playing a waveform file: what reaches the output, the position and the mode.
#include <sndfile.h>

#include <cstring>

#include "MciFixture.h"

namespace {

// At 8 frames a millisecond the file lasts 3203 / 8 = 400.375 ms. The three frames past 400 ms
// tell a play to the real end, frame 3203, from one that stops at the reported length, frame 3200.
constexpr std::uint64_t shortFrames = 3203; // 400 ms and a bit at 8 kHz: length 400
constexpr std::uint32_t shortLength = 400;
constexpr std::uint64_t framesPerMs = patternRate / 1000;
// The long file has one frame a millisecond, so a position names exactly one frame.
constexpr int longRate = 1000;
constexpr std::uint64_t longFrames = 60 * longRate;

// Each test writes a file whose frames can be told apart, drives the device through the MciTest
// helpers, then reads back which frames reached the output file and compares them with the status
// replies.
class WaveAudioPlayback : public MciTest {
  protected:
    // A failed ASSERT here leaves only this helper, so the calling test goes on without an open
    // device.
    void openPattern(std::uint64_t frames, int rate = patternRate) {
        const std::string path = dir.file("pattern.wav");
        writePatternWav(path, frames, rate);
        ASSERT_EQ(open(path), 0u);
    }
    // A run is written with its end excluded: "800..3203" means frames 800 to 3202 were heard.
    std::string played() const { return describeRuns(patternFramesIn(output())); }
};

TEST_F(WaveAudioPlayback, AfterASeekTheOutputBytesAreTheFileSamplesFromThere) {
    openPattern(shortFrames);
    ASSERT_EQ(seek(MCI_TO, 100), 0u);
    EXPECT_EQ(status(MCI_STATUS_POSITION), 100u);
    ASSERT_EQ(play(MCI_WAIT), 0u);
    // The output also holds silence around the run, which is stripped before the bytes are
    // compared. 100 ms is frame 800, and the expected bytes go on to frame 3203, so the part of a
    // millisecond at the end has to be played too.
    EXPECT_EQ(differenceBetween(withoutSilence(output(), 4), patternBytes(100 * framesPerMs, shortFrames)),
              "");
}

TEST_F(WaveAudioPlayback, PlayStopsStoppedAtTheEndOrTheToPoint) {
    struct Case {
        std::uintptr_t flags;
        std::uint32_t from, to;
        std::string played;
        std::uint32_t positionAfter;
    };
    // A zero from or to stands for a value whose flag is not given. Times turn into frames at 8 a
    // millisecond: from 100 to 300 ms is 800..2400. Equal ends are a valid, empty range that
    // leaves the position at that point.
    const Case cases[] = {
        {0, 0, 0, "0..3203", shortLength},      {MCI_FROM, 100, 0, "800..3203", shortLength},
        {MCI_TO, 0, 250, "0..2000", 250},       {MCI_FROM | MCI_TO, 100, 300, "800..2400", 300},
        {MCI_FROM | MCI_TO, 200, 200, "", 200},
    };
    openPattern(shortFrames);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.played);
        // What is read back then belongs to this case alone; the empty range could otherwise seem
        // to have played an earlier case's frames.
        std::filesystem::remove(outputPath);
        // Without MCI_FROM a play starts at the current position, which the previous case left at
        // its own end. The MCI_TO case would start at 400, already past its 250.
        ASSERT_EQ(seek(MCI_SEEK_TO_START), 0u);
        ASSERT_EQ(play(MCI_WAIT | c.flags, c.from, c.to), 0u);
        EXPECT_EQ(played(), c.played);
        EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_STOP);
        EXPECT_EQ(status(MCI_STATUS_POSITION), c.positionAfter);
    }
}

TEST_F(WaveAudioPlayback, PlayWithoutWaitReturnsWhilePlayingAndStopKeepsThePosition) {
    openPattern(longFrames, longRate);
    ASSERT_EQ(play(0), 0u);
    EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_PLAY);
    ASSERT_EQ(send(MCI_STOP), 0u);
    EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_STOP);
    const std::uint32_t stoppedAt = status(MCI_STATUS_POSITION);
    // Shows that the stop came mid-file, and leaves room for the 50 ms played next.
    ASSERT_LT(stoppedAt, 59000u);

    ASSERT_EQ(play(MCI_WAIT | MCI_TO, 0, stoppedAt + 50), 0u);
    // At one frame a millisecond the positions serve as frame numbers. The text names the second
    // run only, so the output must no longer hold the first one's frames.
    EXPECT_EQ(played(), std::to_string(stoppedAt) + ".." + std::to_string(stoppedAt + 50));
}

TEST_F(WaveAudioPlayback, PauseKeepsThePositionAndResumeGoesOnToTheSameEnd) {
    openPattern(longFrames, longRate);
    ASSERT_EQ(play(MCI_FROM | MCI_TO, 0, 2000), 0u);
    ASSERT_EQ(send(MCI_PAUSE), 0u);
    EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_PAUSE);
    const std::uint32_t pausedAt = status(MCI_STATUS_POSITION);
    ASSERT_LT(pausedAt, 2000u);
    // Asked a second time to show that the position stands still during the pause.
    EXPECT_EQ(status(MCI_STATUS_POSITION), pausedAt);

    // The resume names no end, so the device has to remember the 2000 given to the play.
    ASSERT_EQ(send(MCI_RESUME), 0u);
    waitWhilePlaying();
    EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_STOP);
    EXPECT_EQ(status(MCI_STATUS_POSITION), 2000u);
    EXPECT_EQ(played(), std::to_string(pausedAt) + "..2000");
}

TEST_F(WaveAudioPlayback, PlayWithoutWaitEndsStoppedAtTheLength) {
    openPattern(shortFrames);
    ASSERT_EQ(play(0), 0u);
    // The play returned at once, so the end state can be checked only after the run is over.
    waitWhilePlaying();
    EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_STOP);
    EXPECT_EQ(status(MCI_STATUS_POSITION), shortLength);
    EXPECT_EQ(played(), "0..3203");
}

TEST_F(WaveAudioPlayback, SeekMovesThePositionAndStopsPlaying) {
    struct Case {
        std::uintptr_t flags;
        std::uint32_t to;
        std::uint32_t position;
    };
    const Case cases[] = {
        {MCI_SEEK_TO_END, 0, 60000},
        {MCI_SEEK_TO_START, 0, 0},
        {MCI_TO, 12345, 12345},
    };
    openPattern(longFrames, longRate);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // Each play starts where the previous case's seek left off: at 0, then at 60000 where
        // nothing remains, then at 0 again.
        ASSERT_EQ(play(0), 0u);
        ASSERT_EQ(seek(c.flags, c.to), 0u);
        EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_STOP);
        EXPECT_EQ(status(MCI_STATUS_POSITION), c.position);
    }
}

TEST_F(WaveAudioPlayback, ATimeSoughtOrPlayedToIsTheTimeReportedAtRatesOfFractionalFramesPerMs) {
    for (int rate : {11025, 22050, 44100}) {
        SCOPED_TRACE(rate);
        writePatternWav(dir.file("rate.wav"), static_cast<std::uint64_t>(rate), rate);
        ASSERT_EQ(open(dir.file("rate.wav")), 0u);
        // At 11025 Hz, 7 ms is 77.175 frames. Frame 77 lies at 6.98 ms, so rounding down in both
        // directions would report 6 instead of 7.
        for (std::uint32_t time : {1u, 7u, 333u, 999u}) {
            ASSERT_EQ(seek(MCI_TO, time), 0u);
            EXPECT_EQ(status(MCI_STATUS_POSITION), time);
        }
        ASSERT_EQ(play(MCI_WAIT | MCI_FROM | MCI_TO, 1, 7), 0u);
        EXPECT_EQ(status(MCI_STATUS_POSITION), 7u);
        EXPECT_EQ(status(MCI_STATUS_LENGTH), 1000u);
        // The next rate writes over the same file, so the device is closed first.
        EXPECT_EQ(close(id), 0u);
    }
}

TEST_F(WaveAudioPlayback, PlayAtTheEndPlaysNothing) {
    openPattern(shortFrames);
    // The end is frame 3203, not 400 ms times 8 = 3200; a seek to the latter would leave three
    // frames to be heard.
    ASSERT_EQ(seek(MCI_SEEK_TO_END), 0u);
    ASSERT_EQ(play(MCI_WAIT), 0u);
    EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_STOP);
    EXPECT_EQ(status(MCI_STATUS_POSITION), shortLength);
    EXPECT_EQ(patternFramesIn(output()), std::vector<std::uint64_t>{});
}

TEST_F(WaveAudioPlayback, PositionsOutsideTheMediumAreRefused) {
    struct Case {
        unsigned message;
        std::uintptr_t flags;
        std::uint32_t from, to;
    };
    // The first time refused is 401, one past the length. The third case has both points inside
    // the file, but in the wrong order.
    const Case cases[] = {
        {MCI_PLAY, MCI_FROM, shortLength + 1, 0},
        {MCI_PLAY, MCI_TO, 0, shortLength + 1},
        {MCI_PLAY, MCI_FROM | MCI_TO, 300, 100},
        {MCI_SEEK, MCI_TO, 0, shortLength + 1},
    };
    openPattern(shortFrames);
    // A position other than 0 shows whether a refused command moved or reset it.
    ASSERT_EQ(seek(MCI_TO, 50), 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const MCIERROR error = c.message == MCI_PLAY ? play(c.flags, c.from, c.to) : seek(c.flags, c.to);
        EXPECT_EQ(error, MCIERR_OUTOFRANGE);
        EXPECT_EQ(status(MCI_STATUS_POSITION), 50u);
        EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_STOP);
    }
}

TEST_F(WaveAudioPlayback, ATruncatedFilePlaysTheFramesThatAreThere) {
    const std::string path = dir.file("cut.wav");
    writePatternWav(path, shortFrames);
    std::vector<std::byte> bytes = readFile(path);
    // Takes 2203 frames of 4 bytes off the end and leaves the header as written, still announcing
    // 3203. The length must follow the 1000 frames present: 1000 / 8 = 125 ms.
    bytes.resize(bytes.size() - (shortFrames - 1000) * 4);
    writeFile(path, bytes);

    ASSERT_EQ(open(path), 0u);
    EXPECT_EQ(status(MCI_STATUS_LENGTH), 125u);
    ASSERT_EQ(play(MCI_WAIT), 0u);
    EXPECT_EQ(played(), "0..1000");
    EXPECT_EQ(status(MCI_STATUS_POSITION), 125u);
}

TEST_F(WaveAudioPlayback, AFileCutShortWhilePlayingEndsAtWhatWasReadWithAnError) {
    const std::string path = dir.file("shrinking.wav");
    writePatternWav(path, longFrames, longRate);
    ASSERT_EQ(open(path), 0u);
    ASSERT_EQ(status(MCI_STATUS_LENGTH), 60000u);
    // Cut the file on disk after it was opened, as a failing disk or another program might.
    const std::uintmax_t header = std::filesystem::file_size(path) - longFrames * 4;
    // The header is what remains of the file size after 60000 frames of 4 bytes; keeping it plus
    // 20000 frames puts the cut exactly on a frame boundary.
    std::filesystem::resize_file(path, header + 20000 * 4);

    ASSERT_EQ(play(MCI_WAIT), MCIERR_HARDWARE) << "the run was cut off: a fault, not the end";
    EXPECT_EQ(status(MCI_STATUS_LAST_ERROR), MCIERR_HARDWARE);
    EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_STOP);
    EXPECT_EQ(status(MCI_STATUS_LENGTH), 20000u);
    EXPECT_EQ(status(MCI_STATUS_POSITION), 20000u) << "the position reaches the length, as at the end";
    EXPECT_EQ(played(), "0..20000");
    // 30000 was within the length at the open, but the range now ends at 20000.
    EXPECT_EQ(seek(MCI_TO, 30000), MCIERR_OUTOFRANGE);
    ASSERT_EQ(play(MCI_WAIT | MCI_FROM, 19990), 0u) << "what was read plays as the whole file";
    // A play that succeeds clears the error left by the one before.
    EXPECT_EQ(status(MCI_STATUS_LAST_ERROR), 0u);
    EXPECT_EQ(status(MCI_STATUS_POSITION), 20000u);
}

// What libsndfile decodes from the file, as 16-bit or float samples.
std::vector<std::byte> decode(const std::string& path, std::size_t sampleBytes, sf_count_t& frames) {
    // libsndfile wants the format field zero when it opens a file for reading, unless the file is
    // raw.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    // There is room for one sample a frame, so this serves mono files only.
    std::vector<std::byte> samples(static_cast<std::size_t>(info.frames) * sampleBytes);
    // Two bytes select 16-bit samples, any other size float. The frame count handed back is what
    // was really read.
    frames = sampleBytes == 2 ? sf_readf_short(file, reinterpret_cast<short*>(samples.data()), info.frames)
                              : sf_readf_float(file, reinterpret_cast<float*>(samples.data()), info.frames);
    sf_close(file);
    return samples;
}

TEST_F(WaveAudioPlayback, EveryWavEncodingPlaysAsSixteenBitOrFloat) {
    struct Case {
        const char* name;
        int encoding;
        std::size_t outputSampleBytes;
    };
    // Encodings that carry more than 16 bits, and float itself, are expected as 4-byte float; the
    // others fit in 16 bits.
    const Case cases[] = {
        {"unsigned 8-bit", SF_FORMAT_PCM_U8, 2},
        {"16-bit", SF_FORMAT_PCM_16, 2},
        {"24-bit", SF_FORMAT_PCM_24, 4},
        {"32-bit", SF_FORMAT_PCM_32, 4},
        {"float", SF_FORMAT_FLOAT, 4},
        {"mu-law", SF_FORMAT_ULAW, 2},
        {"A-law", SF_FORMAT_ALAW, 2},
        {"IMA ADPCM", SF_FORMAT_IMA_ADPCM, 2},
        {"MS ADPCM", SF_FORMAT_MS_ADPCM, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string(c.name) + ".wav");
        writeToneWav(path, c.encoding, 4000);
        sf_count_t frames = 0;
        const std::vector<std::byte> expected = decode(path, c.outputSampleBytes, frames);
        ASSERT_EQ(open(path), 0u);
        // Taken from the decoded count, not from the 4000 asked for, since ADPCM is stored in
        // whole blocks and may come out longer.
        EXPECT_EQ(status(MCI_STATUS_LENGTH), static_cast<std::uint32_t>(frames * 1000 / patternRate));
        ASSERT_EQ(play(MCI_WAIT), 0u);
        EXPECT_EQ(differenceBetween(withoutSilence(output(), c.outputSampleBytes),
                                    withoutSilence(expected, c.outputSampleBytes)),
                  "");
        EXPECT_EQ(close(id), 0u);
    }
}

} // namespace

namespace {

TEST_F(WaveAudioPlayback, OtherFormatsLibsndfilePlaysOpenByTheirExtension) {
    struct Case {
        const char* name;
        int format;
        int rate;
        bool lossless; // then the output is the decoded samples exactly
    };
    // The upper-case "tone.AIF" checks that the case of the extension does not matter.
    const Case cases[] = {
        {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, true},
        {"tone.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 8000, true},
        {"tone.AIF", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 8000, true},
        {"tone.au", SF_FORMAT_AU | SF_FORMAT_PCM_16, 8000, true},
        {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 8000, false},
        {"tone.oga", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 8000, false},
        {"tone.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 8000, false},
        {"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 8000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        writeTone(path, c.format, c.rate, 8000);
        std::filesystem::remove(outputPath);
        ASSERT_EQ(open(path), 0u);
        const std::uint32_t length = status(MCI_STATUS_LENGTH);
        EXPECT_GE(length, 990u);
        EXPECT_LE(length, 1100u) << "lossy encoders may pad a little";
        ASSERT_EQ(play(MCI_WAIT), 0u);
        // Compared with the length the device reported, since padding may take it past 1000.
        EXPECT_EQ(status(MCI_STATUS_POSITION), length);
        if (c.lossless) {
            sf_count_t frames = 0;
            EXPECT_EQ(
                differenceBetween(withoutSilence(output(), 2), withoutSilence(decode(path, 2, frames), 2)),
                "");
        } else {
            // This counts bytes: 8000 frames of one 16-bit sample make 16000, so the bound is half
            // of that.
            EXPECT_GT(withoutSilence(output(), 2).size(), 8000u) << "most of the tone was heard";
        }
        EXPECT_EQ(close(id), 0u);
    }
}

} // namespace
