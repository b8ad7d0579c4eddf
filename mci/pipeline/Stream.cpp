#include "mci/pipeline/Stream.h"

#include <algorithm>
#include <chrono>

namespace mci {

namespace {

// The feeder tops the ring up this often; the ring holds half a second, so a slow read of the
// medium has plenty of time before the output runs dry, while the feeder wakes (and reads) only
// twenty times a second. A run's end is noticed within one period.
constexpr std::chrono::milliseconds feedPeriod{50};
constexpr std::size_t scratchFrames = 4096;

std::size_t ringBytes(const AudioFormat& format) {
    const std::size_t frames = std::max<std::size_t>(static_cast<std::size_t>(format.rate) / 2, 1024);
    return frames * format.bytesPerFrame();
}

} // namespace

Stream::Stream(std::unique_ptr<Source> source)
    : source_(std::move(source)), format_(source_->format()), length_(source_->frameCount()),
      ring_(ringBytes(format_)), scratch_(scratchFrames * format_.bytesPerFrame()) {}

Stream::~Stream() {
    halt();
}

MCIERROR Stream::play(std::uint64_t endFrame) {
    halt();
    endFrame = std::min(endFrame, length());
    if (runStart_ >= endFrame)
        return 0;
    if (!source_->seek(runStart_))
        return MCIERR_HARDWARE;
    fed_ = runStart_;
    end_ = endFrame;
    sourceDone_ = false;
    fillRing();
    if (MCIERROR error = output_.start(ring_))
        return error;
    std::lock_guard lock(mutex_);
    playing_ = true;
    feeder_ = std::thread(&Stream::feed, this);
    return 0;
}

void Stream::halt() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wakeFeeder_.notify_all();
    if (feeder_.joinable())
        feeder_.join();
    std::lock_guard lock(mutex_);
    settle();
    quit_ = false;
    ring_.clear();
}

void Stream::seek(std::uint64_t frame) {
    halt();
    std::lock_guard lock(mutex_);
    runStart_ = std::min(frame, length());
}

void Stream::waitUntilHalted() {
    std::unique_lock lock(mutex_);
    halted_.wait(lock, [this] { return !playing_; });
}

bool Stream::playing() const {
    std::lock_guard lock(mutex_);
    return playing_;
}

std::uint64_t Stream::position() const {
    std::lock_guard lock(mutex_);
    return runStart_ + output_.framesPlayed();
}

// Reads whole frames from the source into the ring until the ring is full or this run's frames
// are all in it.
void Stream::fillRing() {
    const std::size_t frameBytes = format_.bytesPerFrame();
    while (!sourceDone_) {
        const std::uint64_t frames = std::min<std::uint64_t>(
            {ring_.writable() / frameBytes, end_ - fed_, static_cast<std::uint64_t>(scratchFrames)});
        if (frames == 0)
            return;
        const std::size_t got = source_->read(scratch_.data(), static_cast<std::size_t>(frames));
        ring_.write(scratch_.data(), got * frameBytes);
        fed_ += got;
        if (got < frames)
            length_ = end_ = fed_;
        sourceDone_ = fed_ == end_;
    }
}

// The feeder thread: keeps the ring topped up and, once the output has played everything,
// stops the run itself.
void Stream::feed() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
        lock.unlock();
        fillRing();
        lock.lock();
        if (drained()) {
            settle();
            return;
        }
        wakeFeeder_.wait_for(lock, feedPeriod, [this] { return quit_; });
    }
}

// With the mutex held: closes the output and folds the frames it played into the position.
void Stream::settle() {
    output_.stop();
    runStart_ += output_.takeFramesPlayed();
    playing_ = false;
    halted_.notify_all();
}

} // namespace mci
