// One run's playback stream on the sound server. It exists only while the run plays, so that a
// stopped or paused device holds no stream there: opened when the run starts; corked, read for its
// exact position, flushed and removed when it ends.
//
// The server holds a second of the run and asks for more on the mainloop's thread; the frames come
// straight from the ring, and the worker is woken once the ring has run half empty. A request that
// finds the ring empty (the worker fell behind) is retried shortly, so that the stream never waits
// for a request that will not come. Once the run is finished and the ring empty, the stream is
// drained: the server says when it has played the last frame. The position is the server's own
// clock of what has been played, corrected for its latency, and never more than the frames
// written; it is published to `clock` each time the server asks for frames or sends fresh timing,
// so that any thread can read it without the lock.
//
// Every member is called with the connection's lock held, except drained() and failed(): the
// mainloop's thread sets them, and the worker reads them without taking the lock, so that a worker
// woken from a write request never waits for the mainloop to finish dispatching it.
#pragma once

#include <pulse/pulseaudio.h>

#include <atomic>
#include <cstdint>
#include <functional>

#include "mci/output/pulse/PulseConnection.h"
#include "mci/pipeline/PlayedClock.h"
#include "mci/pipeline/RingBuffer.h"
#include "mci/pipeline/Source.h"

namespace mci {

// The name the playback stream carries on the server.
inline constexpr const char* pulseStreamName = "Playback";

class PulsePlayback {
  public:
    PulsePlayback(PulseConnection& connection, const AudioFormat& format, RingBuffer& ring,
                  std::function<void()> wake, PlayedClock& clock);
    ~PulsePlayback();
    PulsePlayback(const PulsePlayback&) = delete;
    PulsePlayback& operator=(const PulsePlayback&) = delete;

    // Creates the stream and waits until the server has it, at most timeoutUsec; false when the
    // server refuses or does not answer.
    bool open(pa_usec_t timeoutUsec);
    // The ring holds the run's last frames: drain the stream once they are written.
    void finish();
    // Stops playing and removes the stream; returns the frames played, exactly.
    std::uint64_t close();

    std::uint64_t framesPlayed();
    bool drained() const { return drained_.load(std::memory_order_acquire); }
    bool failed() const { return failed_.load(std::memory_order_acquire); }

  private:
    bool ready() const;
    void writeFromRing();
    bool writeChunk(std::size_t wanted);
    void drain();
    void retryLater();
    std::uint64_t exactFramesPlayed();
    void publish();
    void remove();

    static void onWrite(pa_stream* stream, std::size_t bytes, void* self);
    static void onStateChange(pa_stream* stream, void* self);
    static void onDrained(pa_stream* stream, int success, void* self);
    static void onTiming(pa_stream* stream, void* self);
    static void onRetry(pa_mainloop_api* api, pa_time_event* event, const struct timeval* when, void* self);

    PulseConnection& connection_;
    AudioFormat format_;
    RingBuffer& ring_;
    std::function<void()> wake_;
    PlayedClock& clock_;
    pa_stream* stream_ = nullptr;
    pa_time_event* retry_ = nullptr;
    pa_operation* drainOperation_ = nullptr;
    std::uint64_t written_ = 0;    // frames written to the stream
    std::uint64_t lastPlayed_ = 0; // the position last read from the server's clock
    bool finished_ = false;
    bool closing_ = false; // close() has begun: nothing more is written
    std::atomic<bool> drained_{false};
    std::atomic<bool> failed_{false};
};

} // namespace mci
