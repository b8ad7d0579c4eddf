#include "mci/output/pulse/PulsePlayback.h"

#include <pulse/rtclock.h>

#include "mci/pipeline/OutputVolume.h"

#include <algorithm>
#include <optional>

namespace mci {

namespace {

// The server's buffer: a second, asked for 400 ms at a time, so that the mainloop wakes only a
// few times a second and a busy machine has plenty of time to refill it (wake-ups, not the
// copying, are what playing costs: on a virtual machine each costs tens of microseconds). Halting
// does not wait for it (the stream is corked and flushed). Playing starts once a little is there
// (the run's first frames are in the ring by then).
constexpr std::uint64_t targetMs = 1000;
constexpr std::uint64_t requestMs = 400;
constexpr std::uint64_t prebufferMs = 20;
// How soon a request that found the ring empty is tried again.
constexpr pa_usec_t retryUsec = 10 * PA_USEC_PER_MSEC;

std::uint32_t bytesFor(const AudioFormat& format, std::uint64_t milliseconds) {
    const std::uint64_t frames = static_cast<std::uint64_t>(format.rate) * milliseconds / 1000;
    return static_cast<std::uint32_t>(frames * format.bytesPerFrame());
}

pa_sample_spec sampleFormat(const AudioFormat& format) {
    pa_sample_spec sample{};
    sample.format = format.sampleType == SampleType::Int16 ? PA_SAMPLE_S16NE : PA_SAMPLE_FLOAT32NE;
    sample.rate = static_cast<std::uint32_t>(format.rate);
    sample.channels = static_cast<std::uint8_t>(format.channels);
    return sample;
}

pa_buffer_attr bufferAttr(const AudioFormat& format) {
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = bytesFor(format, targetMs);
    attr.prebuf = bytesFor(format, prebufferMs);
    attr.minreq = bytesFor(format, requestMs);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    return attr;
}

} // namespace

PulsePlayback::PulsePlayback(PulseConnection& connection, const AudioFormat& format, RingBuffer& ring,
                             std::function<void()> wake, PlayedClock& clock)
    : connection_(connection), format_(format), ring_(ring), wake_(std::move(wake)), clock_(clock) {
    clock_.publish(0, false, 0);
}

PulsePlayback::~PulsePlayback() {
    remove();
}

bool PulsePlayback::open(pa_usec_t timeoutUsec) {
    const pa_sample_spec sample = sampleFormat(format_);
    stream_ = pa_stream_new(connection_.context(), pulseStreamName, &sample, nullptr);
    if (stream_ == nullptr)
        return false;
    pa_stream_set_state_callback(stream_, &PulsePlayback::onStateChange, this);
    pa_stream_set_write_callback(stream_, &PulsePlayback::onWrite, this);
    pa_stream_set_latency_update_callback(stream_, &PulsePlayback::onTiming, this);
    const pa_buffer_attr attr = bufferAttr(format_);
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
    const pa_cvolume volume = PulseConnection::serverVolume(outputVolume(), sample.channels);
    if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, &volume, nullptr) < 0)
        return false;
    connection_.waitUntil([this] { return pa_stream_get_state(stream_) != PA_STREAM_CREATING; }, timeoutUsec);
    if (ready())
        connection_.addStream(stream_);
    return ready();
}

void PulsePlayback::finish() {
    finished_ = true;
    writeFromRing();
}

// Corks the stream and waits for it, so that the server takes no more frames; fresh timing then
// tells exactly how many it took. What it took is played (a server that can take frames back
// from its device counts them out again).
std::uint64_t PulsePlayback::close() {
    // Nothing more is written: a write while the cork is answered would leave the server's count
    // of what it took out of date (read_index_corrupt), and the count would fall back to the
    // interpolated clock, which may run a few frames ahead of what was taken.
    closing_ = true;
    // What the position showed as the halt came: the count kept when the server cannot say (a
    // frozen one), so that a halted position never runs back.
    const std::uint64_t shown = clock_.read(format_.rate);
    std::optional<std::uint64_t> taken;
    if (ready() && connection_.complete(pa_stream_cork(stream_, 1, nullptr, nullptr)) &&
        connection_.complete(pa_stream_update_timing_info(stream_, nullptr, nullptr)))
        taken = exactFramesPlayed();
    if (ready())
        connection_.complete(pa_stream_flush(stream_, nullptr, nullptr));
    remove();
    // Waiting for the flush runs the stream's callbacks, and a timing update among them reads the
    // interpolated clock, which can run some frames past what the server took: the count taken
    // stands, or a resume would start past frames never heard.
    lastPlayed_ = taken ? *taken : std::max(lastPlayed_, shown);
    clock_.publish(lastPlayed_, false, lastPlayed_);
    return lastPlayed_;
}

// Between timing updates libpulse interpolates the clock; it never runs backwards.
std::uint64_t PulsePlayback::framesPlayed() {
    pa_usec_t usec = 0;
    if (ready() && pa_stream_get_time(stream_, &usec) == 0) {
        const std::uint64_t frames = (usec * static_cast<std::uint64_t>(format_.rate) + 500000) / 1000000;
        lastPlayed_ = std::max(lastPlayed_, std::min(frames, written_));
    }
    return lastPlayed_;
}

std::uint64_t PulsePlayback::exactFramesPlayed() {
    const pa_timing_info* timing = pa_stream_get_timing_info(stream_);
    if (timing == nullptr || timing->read_index_corrupt || timing->read_index < 0)
        return framesPlayed();
    const auto frames = static_cast<std::uint64_t>(timing->read_index) / format_.bytesPerFrame();
    return std::min(frames, written_);
}

// The count runs on from here while the server's clock runs: it has started and the run has not
// played out.
void PulsePlayback::publish() {
    const std::uint64_t played = framesPlayed();
    clock_.publish(played, played > 0 && !drained_ && !failed_, written_);
}

bool PulsePlayback::ready() const {
    return stream_ != nullptr && pa_stream_get_state(stream_) == PA_STREAM_READY;
}

// Writes what the server asks for, as far as the ring has it; drains once the run is finished and
// written, or tries again shortly when the ring ran dry before the server had enough.
void PulsePlayback::writeFromRing() {
    if (!ready() || closing_)
        return;
    // The server still asks while the last second plays out: each request publishes the count,
    // which the worker watches for the output's progress.
    if (drainOperation_ != nullptr) {
        publish();
        return;
    }
    std::size_t wanted = pa_stream_writable_size(stream_);
    while (wanted != static_cast<std::size_t>(-1) && wanted >= format_.bytesPerFrame() && writeChunk(wanted))
        wanted = pa_stream_writable_size(stream_);
    if (finished_ && ring_.readable() == 0)
        drain();
    else if (wanted != static_cast<std::size_t>(-1) && wanted >= format_.bytesPerFrame())
        retryLater();
    if (!finished_ && ring_.readable() < ring_.capacity() / 2)
        wake_();
    publish();
}

// Copies whole frames from the ring into the server's buffer; false when the ring had fewer than
// wanted (or the write failed).
bool PulsePlayback::writeChunk(std::size_t wanted) {
    const std::size_t frameBytes = format_.bytesPerFrame();
    void* data = nullptr;
    std::size_t size = wanted - wanted % frameBytes;
    if (pa_stream_begin_write(stream_, &data, &size) < 0 || data == nullptr)
        return false;
    size -= size % frameBytes;
    const std::size_t got = ring_.read(static_cast<std::byte*>(data), size);
    if (got == 0) {
        pa_stream_cancel_write(stream_);
        return false;
    }
    if (pa_stream_write(stream_, data, got, nullptr, 0, PA_SEEK_RELATIVE) < 0)
        return false;
    written_ += got / frameBytes;
    return got == size;
}

void PulsePlayback::drain() {
    drainOperation_ = pa_stream_drain(stream_, &PulsePlayback::onDrained, this);
    if (drainOperation_ == nullptr)
        failed_.store(true, std::memory_order_release);
}

void PulsePlayback::retryLater() {
    const pa_usec_t when = pa_rtclock_now() + retryUsec;
    if (retry_ == nullptr)
        retry_ = pa_context_rttime_new(connection_.context(), when, &PulsePlayback::onRetry, this);
    else
        pa_context_rttime_restart(connection_.context(), retry_, when);
}

// Forgets the stream's callbacks before letting it go, so that none runs for a removed stream.
void PulsePlayback::remove() {
    if (retry_ != nullptr)
        connection_.api()->time_free(retry_);
    retry_ = nullptr;
    if (drainOperation_ != nullptr) {
        if (pa_operation_get_state(drainOperation_) == PA_OPERATION_RUNNING)
            pa_operation_cancel(drainOperation_);
        pa_operation_unref(drainOperation_);
    }
    drainOperation_ = nullptr;
    if (stream_ == nullptr)
        return;
    connection_.removeStream(stream_);
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_set_latency_update_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
}

void PulsePlayback::onWrite(pa_stream*, std::size_t, void* self) {
    static_cast<PulsePlayback*>(self)->writeFromRing();
}

void PulsePlayback::onRetry(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
    static_cast<PulsePlayback*>(self)->writeFromRing();
}

void PulsePlayback::onTiming(pa_stream*, void* self) {
    static_cast<PulsePlayback*>(self)->publish();
}

// A stream that fails (the server went away) ends the run; the worker is told at once.
void PulsePlayback::onStateChange(pa_stream* stream, void* self) {
    auto* playback = static_cast<PulsePlayback*>(self);
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) {
        playback->failed_.store(true, std::memory_order_release);
        playback->wake_();
    }
    playback->connection_.signal();
}

void PulsePlayback::onDrained(pa_stream*, int success, void* self) {
    auto* playback = static_cast<PulsePlayback*>(self);
    (success ? playback->drained_ : playback->failed_).store(true, std::memory_order_release);
    playback->publish();
    playback->wake_();
}

} // namespace mci
