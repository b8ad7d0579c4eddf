// The stream on its own: a run starts on the feeder thread, so a play request never waits for the
// medium.
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "MciFixture.h"
#include "mci/pipeline/Stream.h"

namespace {

using namespace mci;

// A source of silence whose reads wait until the test opens the gate, like a drive spinning up.
class GatedSource : public Source {
  public:
    AudioFormat format() const override { return {8000, 2, SampleType::Int16}; }
    std::uint64_t frameCount() const override { return 8000; }
    bool seek(std::uint64_t) override { return true; }
    std::size_t read(std::byte* out, std::size_t frames) override {
        std::unique_lock lock(mutex_);
        ++readsAsked_;
        asked_.notify_all();
        opened_.wait(lock, [this] { return open_; });
        std::fill(out, out + frames * 4, std::byte{1});
        return frames;
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    bool readAsked() {
        std::lock_guard lock(mutex_);
        return readsAsked_ > 0;
    }

  private:
    std::mutex mutex_;
    std::condition_variable opened_, asked_;
    bool open_ = false;
    int readsAsked_ = 0;
};

class StreamTest : public MciTest {};

TEST_F(StreamTest, PlayReturnsBeforeASlowSourceDeliversItsFirstFrames) {
    auto gated = std::make_unique<GatedSource>();
    GatedSource& source = *gated;
    Stream stream(std::move(gated));
    stream.play(stream.length());
    EXPECT_TRUE(stream.playing());
    EXPECT_EQ(stream.position(), 0u);
    EXPECT_TRUE(waitUntil([&] { return source.readAsked(); }, 10)) << "the feeder asks for the first frames";
    EXPECT_EQ(stream.position(), 0u) << "nothing plays before the source delivers";
    source.open();
    EXPECT_TRUE(waitUntil([&] { return !stream.playing(); }, 30));
    EXPECT_EQ(stream.position(), stream.length());
}

// Requests made while the source's first read still waits: each returns at once, and so does the
// stream's destruction (a device closed while a drive spins up); the worker lets the source go
// once its read returns.
TEST_F(StreamTest, ASourceThatTakesSecondsHoldsUpNoRequest) {
    const std::size_t threads = threadCount();
    auto gated = std::make_unique<GatedSource>();
    GatedSource& source = *gated;
    auto stream = std::make_unique<Stream>(std::move(gated));
    stream->play(stream->length());
    ASSERT_TRUE(waitUntil([&] { return source.readAsked(); }, 10));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(stream->position(), 0u);
    stream->halt();
    EXPECT_FALSE(stream->playing());
    stream->seek(4000);
    EXPECT_EQ(stream->position(), 4000u);
    stream->play(stream->length());
    EXPECT_TRUE(stream->playing());
    stream.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(100));
    source.open();
    EXPECT_TRUE(waitUntil([&] { return threadCount() <= threads; }, 10)) << "the worker did not end";
}

} // namespace
