// The transport on its own: a run starts on the worker thread, so a play request never waits for
// the medium.
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "MciFixture.h"
#include "mci/pipeline/Transport.h"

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

class StreamTest : public MciTest {
  protected:
    static bool playing(const Transport& transport) { return transport.mode() == MCI_MODE_PLAY; }
};

TEST_F(StreamTest, PlayReturnsBeforeASlowSourceDeliversItsFirstFrames) {
    auto gated = std::make_unique<GatedSource>();
    GatedSource& source = *gated;
    Transport transport(std::move(gated));
    transport.play(std::nullopt, transport.length(), false);
    EXPECT_TRUE(playing(transport));
    EXPECT_EQ(transport.position(), 0u);
    EXPECT_TRUE(waitUntil([&] { return source.readAsked(); }, 10)) << "the worker asks for the first frames";
    EXPECT_EQ(transport.position(), 0u) << "nothing plays before the source delivers";
    source.open();
    EXPECT_TRUE(waitUntil([&] { return !playing(transport); }, 30));
    EXPECT_EQ(transport.position(), transport.length());
}

// Requests made while the source's first read still waits: each returns at once, and so does the
// transport's destruction (a device closed while a drive spins up); the worker lets the source go
// once its read returns.
TEST_F(StreamTest, ASourceThatTakesSecondsHoldsUpNoRequest) {
    const std::size_t threads = threadCount();
    auto gated = std::make_unique<GatedSource>();
    GatedSource& source = *gated;
    auto transport = std::make_unique<Transport>(std::move(gated));
    transport->play(std::nullopt, transport->length(), false);
    ASSERT_TRUE(waitUntil([&] { return source.readAsked(); }, 10));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(transport->position(), 0u);
    transport->stop();
    EXPECT_FALSE(playing(*transport));
    transport->seek(4000);
    EXPECT_EQ(transport->position(), 4000u);
    transport->play(std::nullopt, transport->length(), false);
    EXPECT_TRUE(playing(*transport));
    transport.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(100));
    source.open();
    EXPECT_TRUE(waitUntil([&] { return threadCount() <= threads; }, 10)) << "the worker did not end";
}

} // namespace
