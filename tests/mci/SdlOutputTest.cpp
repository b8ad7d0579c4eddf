// The SDL output's end of a run: silence it plays while the ring is dry in the middle of a run must
// not pass for the end having been played; only silence after the run's last frame counts.
#include <filesystem>

#include "MciFixture.h"
#include "mci/output/sdl/SdlOutput.h"

namespace {

class SdlOutputTest : public MciTest {};

TEST_F(SdlOutputTest, SilenceFromADryRingDoesNotCountAsTheEnd) {
    const mci::AudioFormat format{patternRate, patternChannels, mci::SampleType::Int16};
    constexpr std::uint64_t frames = 800;
    mci::SdlOutput output;
    ASSERT_EQ(output.acquire(format), 0u);
    mci::RingBuffer ring(frames * format.bytesPerFrame());
    ASSERT_EQ(output.start(ring, {}, std::chrono::seconds(2)), 0u);
    // The disk driver runs dry at once: a second of silence, ten times what ends a run.
    const auto silenceWritten = [&] {
        std::error_code error;
        return std::filesystem::file_size(outputPath, error) >= patternRate * format.bytesPerFrame();
    };
    ASSERT_TRUE(waitUntil(silenceWritten, 10));
    EXPECT_FALSE(output.flushed()) << "the run counts as played before its frames came";

    const std::vector<std::byte> run = patternBytes(0, frames);
    ASSERT_EQ(ring.write(run.data(), run.size()), run.size());
    output.finish();
    ASSERT_TRUE(waitUntil([&] { return output.flushed(); }, 10));
    EXPECT_EQ(output.framesPlayed(), frames) << "the run counts as played before all its frames were";
    output.stop();
}

} // namespace
