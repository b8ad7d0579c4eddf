#include "mci/pipeline/Stream.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace mci {

namespace {

// The feeder tops the ring up this often; the ring holds half a second, so a slow read of the
// medium has plenty of time before the output runs dry, while the feeder wakes (and reads) only
// twenty times a second, and notices a run's end within one period. An output that wakes the
// feeder itself, when the ring has run half empty and when the run's end has been played, lets it
// sleep longer: waking costs more processor time than the reading.
constexpr std::chrono::milliseconds feedPeriod{50};
constexpr std::chrono::milliseconds wokenPeriod{250};
constexpr std::size_t scratchFrames = 4096;

std::size_t ringFrames(const AudioFormat& format) {
    return std::max<std::size_t>(static_cast<std::size_t>(format.rate) / 2, 1024);
}

std::size_t ringBytes(const AudioFormat& format) {
    return ringFrames(format) * format.bytesPerFrame();
}

// What is read before the output opens: enough for its first few buffers, so that playing starts
// soon after the request; the rest of the ring fills while the first frames play.
std::size_t startFrames(const AudioFormat& format) {
    return std::max<std::size_t>(static_cast<std::size_t>(format.rate) / 10, 1024);
}

} // namespace

Stream::Stream(std::unique_ptr<Source> source)
    : source_(std::move(source)), format_(source_->format()), length_(source_->frameCount()),
      ring_(ringBytes(format_)),
      scratch_(std::make_unique_for_overwrite<std::byte[]>(scratchFrames * format_.bytesPerFrame())) {}

Stream::~Stream() {
    halt();
}

void Stream::play(std::uint64_t endFrame) {
    halt();
    runError_ = 0; // no feeder runs now
    endFrame = std::min(endFrame, length());
    if (runStart_ >= endFrame)
        return;
    fed_ = runStart_;
    end_ = endFrame;
    sourceDone_ = false;
    std::lock_guard lock(mutex_);
    playing_ = true;
    feeder_ = std::thread(&Stream::feed, this);
}

void Stream::halt() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake();
    if (feeder_.joinable())
        feeder_.join();
    std::lock_guard lock(mutex_);
    quit_ = false;
    ring_.clear();
}

void Stream::seek(std::uint64_t frame) {
    halt();
    std::lock_guard lock(mutex_);
    runStart_ = std::min(frame, length());
}

MCIERROR Stream::waitUntilHalted() {
    std::unique_lock lock(mutex_);
    halted_.wait(lock, [this] { return !playing_; });
    return runError_;
}

bool Stream::playing() const {
    std::lock_guard lock(mutex_);
    return playing_;
}

std::uint64_t Stream::position() const {
    std::lock_guard lock(mutex_);
    return runStart_ + output_.framesPlayed();
}

// Reads whole frames from the source into the ring until the ring holds upToFrames (or is full)
// or this run's frames are all in it.
void Stream::fillRing(std::uint64_t upToFrames) {
    const std::size_t frameBytes = format_.bytesPerFrame();
    while (!sourceDone_) {
        const std::uint64_t room = std::min<std::uint64_t>(
            ring_.writable() / frameBytes, upToFrames - std::min(upToFrames, ring_.readable() / frameBytes));
        const std::uint64_t frames =
            std::min<std::uint64_t>({room, end_ - fed_, static_cast<std::uint64_t>(scratchFrames)});
        if (frames == 0)
            return;
        const std::size_t got = source_->read(scratch_.get(), static_cast<std::size_t>(frames));
        ring_.write(scratch_.get(), got * frameBytes);
        fed_ += got;
        if (got < frames)
            length_ = end_ = fed_;
        sourceDone_ = fed_ == end_;
    }
}

// The feeder thread: starts the run, feeds it and ends it.
void Stream::feed() {
    MCIERROR error = startRun();
    if (error == 0)
        error = keepFeeding();
    finishRun(error);
}

// Positions the source, reads the first few frames and opens the output on them.
MCIERROR Stream::startRun() {
    if (!source_->seek(fed_))
        return MCIERR_HARDWARE;
    fillRing(startFrames(format_));
    return output_.start(ring_, [this] { wake(); });
}

// Keeps the ring topped up and tells the output once it holds the run's last frame; returns when
// the output has played that frame or the run is halted (0), or with the output's failure.
MCIERROR Stream::keepFeeding() {
    const auto period = output_.wakes() ? wokenPeriod : feedPeriod;
    bool finished = false;
    while (!quitting()) {
        fillRing(ringFrames(format_));
        if (sourceDone_ && !std::exchange(finished, true))
            output_.finish();
        if (MCIERROR error = output_.failure())
            return error;
        if (drained())
            return 0;
        sleep(period);
    }
    return 0;
}

bool Stream::quitting() const {
    std::lock_guard lock(mutex_);
    return quit_;
}

// The wake is remembered until the feeder sleeps, so none is lost. Its lock is held for nothing
// else: the output calls wake() holding its own lock, which position queries take inside the
// stream's.
void Stream::wake() {
    {
        std::lock_guard lock(wakeMutex_);
        woken_ = true;
    }
    wakeFeeder_.notify_all();
}

void Stream::sleep(std::chrono::milliseconds period) {
    std::unique_lock lock(wakeMutex_);
    wakeFeeder_.wait_for(lock, period, [this] { return woken_; });
    woken_ = false;
}

// Closes the output (nothing is taken from the ring after it) and folds the frames it played into
// the position; only the folding holds the lock.
void Stream::finishRun(MCIERROR error) {
    output_.stop();
    std::lock_guard lock(mutex_);
    runStart_ += output_.takeFramesPlayed();
    runError_ = error;
    playing_ = false;
    halted_.notify_all();
}

} // namespace mci
