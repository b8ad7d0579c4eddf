/*
 * Records a sound server's monitor source on its own thread and ties recorded frames to clock
 * time. The thread appends pieces and their arrival times under mutex_, which the queries also
 * take, so they can run during the recording. reachedAt and framesReachedBy convert through
 * origin_, one estimate of when the recording began, while arrivedAt looks up the separate
 * arrivals.
 */
#include "MonitorRecorder.h"

#include <algorithm>
#include <chrono>

// Pieces of 5 ms by default: the recorder asks the sink to keep its latency that low, and a piece's
// arrival tells the time of its frames that closely.
MonitorRecorder::MonitorRecorder(int rate, int pieceMs)
    : rate_(rate), pieceFrames_(static_cast<std::size_t>(rate) * static_cast<std::size_t>(pieceMs) / 1000) {
    const pa_sample_spec sample{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(rate), 2};
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(pieceFrames_ * frameBytes);
    simple_ = pa_simple_new(nullptr, "tests", PA_STREAM_RECORD, "t.monitor", "monitor", &sample, nullptr,
                            &attr, nullptr);
    // Without a connection no thread starts and the recording stays empty.
    if (simple_ != nullptr)
        thread_ = std::thread(&MonitorRecorder::record, this);
}

MonitorRecorder::~MonitorRecorder() {
    // The thread reads from simple_, so it must have ended before that is freed; the join may wait
    // for one more piece.
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
    if (simple_ != nullptr)
        pa_simple_free(simple_);
}

double MonitorRecorder::seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void MonitorRecorder::record() {
    std::vector<std::byte> piece(pieceFrames_ * frameBytes);
    while (!stopping_ && pa_simple_read(simple_, piece.data(), piece.size(), nullptr) == 0) {
        // Taken before the lock, so a query holding it does not make the piece look late.
        const double arrived = seconds();
        std::lock_guard lock(mutex_);
        bytes_.insert(bytes_.end(), piece.begin(), piece.end());
        const std::uint64_t frames = bytes_.size() / frameBytes;
        arrivals_.emplace_back(frames, arrived);
        // Delay only makes this value later, so the smallest is kept. At 48000 Hz, 240 frames
        // arriving at 10.007 s give 10.002, and 480 at 10.011 s give 10.001, which wins.
        origin_ = std::min(origin_, arrived - static_cast<double>(frames) / rate_);
    }
}

std::vector<std::byte> MonitorRecorder::recording() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

double MonitorRecorder::reachedAt(std::uint64_t frames) const {
    std::lock_guard lock(mutex_);
    return origin_ + static_cast<double>(frames) / rate_;
}

double MonitorRecorder::framesReachedBy(double time) const {
    std::lock_guard lock(mutex_);
    return (time - origin_) * rate_;
}

double MonitorRecorder::arrivedAt(std::uint64_t frame) const {
    std::lock_guard lock(mutex_);
    // The first total above frame marks its piece: with totals 220 and 440, frame 219 is in the
    // first and 220 in the second. A frame not yet recorded gives the present time.
    const auto piece =
        std::upper_bound(arrivals_.begin(), arrivals_.end(), frame,
                         [](std::uint64_t f, const auto& arrival) { return f < arrival.first; });
    return piece == arrivals_.end() ? seconds() : piece->second;
}

std::uint64_t MonitorRecorder::framesRecorded() const {
    std::lock_guard lock(mutex_);
    return bytes_.size() / frameBytes;
}

std::optional<std::uint64_t> MonitorRecorder::firstSoundFrom(std::uint64_t frame) const {
    std::lock_guard lock(mutex_);
    // The result counts from the start of the recording, not from frame; a start past the end
    // gives nullopt.
    for (std::size_t at = frame * frameBytes; at < bytes_.size(); at += frameBytes)
        if (std::any_of(bytes_.begin() + static_cast<long>(at),
                        bytes_.begin() + static_cast<long>(at + frameBytes),
                        [](std::byte b) { return b != std::byte{0}; }))
            return at / frameBytes;
    return std::nullopt;
}
