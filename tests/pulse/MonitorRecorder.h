// Records the monitor of the null sink "t" (the private server's in the tests and benchmarks), as
// raw 16-bit stereo at the sink's rate, on a thread of its own, and notes when each piece arrived.
//
// The recording is one unbroken timeline of the sink, silence included: recorded frame k reached
// the sink k frames after frame 0. When frame 0 did is taken from the piece that came soonest after
// its frames were made, since a late reader can only make pieces look later than they were.
#pragma once

#include <pulse/simple.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

class MonitorRecorder {
  public:
    // Starts recording at the sink's rate, in pieces of pieceMs milliseconds; started() tells whether
    // the server took the recording stream.
    explicit MonitorRecorder(int rate, int pieceMs = 5);
    ~MonitorRecorder();
    MonitorRecorder(const MonitorRecorder&) = delete;
    MonitorRecorder& operator=(const MonitorRecorder&) = delete;

    bool started() const { return simple_ != nullptr; }
    std::vector<std::byte> recording() const;
    std::uint64_t framesRecorded() const;
    // The first recorded frame from `frame` on that is not silent, if one was recorded yet.
    std::optional<std::uint64_t> firstSoundFrom(std::uint64_t frame) const;
    // When the first `frames` recorded frames had all reached the sink, in seconds of seconds().
    double reachedAt(std::uint64_t frames) const;
    // How many recorded frames had reached the sink at `time` (seconds of seconds()).
    double framesReachedBy(double time) const;
    // When the piece holding recorded frame `frame` arrived here (seconds of seconds()): read off the
    // clock as it came, with no model of the sink's timing, so never earlier than the frame was
    // made; later by at most the piece's 5 ms and the delivery.
    double arrivedAt(std::uint64_t frame) const;

    // The test's clock: seconds of the monotonic clock, which the sound server uses too.
    static double seconds();
    static constexpr std::size_t frameBytes = 4;

  private:
    void record();

    int rate_;
    std::size_t pieceFrames_;
    pa_simple* simple_ = nullptr;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::byte> bytes_;
    std::vector<std::pair<std::uint64_t, double>> arrivals_;  // each piece's end frame and arrival
    double origin_ = std::numeric_limits<double>::infinity(); // when frame 0 reached the sink
    std::thread thread_;
};
