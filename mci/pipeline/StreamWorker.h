// The worker of a stream (see Stream): its thread, its runs, its output, and the snapshot the
// controlling thread reads. Held by the stream and by its own thread, which lets it go when it
// quits, so that it outlives a stream destroyed while the output or the source still holds it up.
//
// The lock guards the requests and the snapshot only: neither thread calls into the output or the
// source while holding it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "mci/mci.h"
#include "mci/pipeline/OutputBackend.h"
#include "mci/pipeline/RingBuffer.h"
#include "mci/pipeline/Source.h"

namespace mci {

// What the controlling thread asked for last; the worker acts on the latest.
struct StreamRequest {
    enum class Kind { Halt, Play, Quit };
    Kind kind = Kind::Halt;
    std::uint64_t generation = 0;
    std::optional<std::uint64_t> from; // Play: the run's first frame; none: where the last run stopped
    std::uint64_t end = 0;             // Play: the frame the run stops at
    bool exactStop = false;            // Halt: the frame reached becomes the position (not a seek)
};

class StreamWorker {
  public:
    // Creates the worker and starts its thread.
    static std::shared_ptr<StreamWorker> start(std::unique_ptr<Source> source);
    explicit StreamWorker(std::unique_ptr<Source> source);
    StreamWorker(const StreamWorker&) = delete;
    StreamWorker& operator=(const StreamWorker&) = delete;

    // The controlling thread's side.
    void play(std::uint64_t endFrame);
    void halt();
    void seek(std::uint64_t frame);
    // Asks the worker to quit, handing it the stream's reference: whatever the source and the
    // output still hold up, they are let go on the worker's thread, never the caller's.
    static void quit(std::shared_ptr<StreamWorker> worker);
    MCIERROR waitUntilHalted();
    bool playing() const;
    std::uint64_t position() const;
    std::uint64_t length() const;

  private:
    // How a run ended: by itself (at its end, or with an error), or because a request newer than
    // the run's came and did not let it go on.
    struct RunEnd {
        std::uint64_t played = 0; // frames of the run heard
        MCIERROR error = 0;
        std::optional<StreamRequest> next;
    };

    void work();
    StreamRequest nextRequest(std::uint64_t handled);
    std::optional<StreamRequest> newerRequest(std::uint64_t generation);
    StreamRequest serve(StreamRequest request);
    RunEnd run(std::uint64_t& from, StreamRequest& request);
    MCIERROR startRun(std::uint64_t from, std::uint64_t end);
    std::optional<RunEnd> keepFeeding(std::uint64_t from, StreamRequest& request);
    bool rideOut(std::uint64_t& from, const StreamRequest& request);
    MCIERROR openOutput();
    void fillRing(std::uint64_t upToFrames);
    void publishRun(std::uint64_t generation, std::uint64_t from, bool started);
    void publishEnd(const StreamRequest& request, std::uint64_t position, MCIERROR error);
    void publishHalt(const StreamRequest& request, std::uint64_t position);
    void wake();
    void sleep(std::chrono::milliseconds period);

    // The worker's own.
    std::unique_ptr<Source> source_;
    AudioFormat format_;
    RingBuffer ring_;
    std::unique_ptr<std::byte[]> scratch_; // uninitialised, like the ring
    std::unique_ptr<OutputBackend> output_;
    std::uint64_t fed_ = 0;   // next frame to read from the source
    std::uint64_t end_ = 0;   // frame at which this run stops
    bool sourceDone_ = false; // everything up to end_ (or the source's end) is in the ring

    // Shared, under the lock.
    mutable std::mutex mutex_;
    std::condition_variable changed_; // a request, a wake of the output, a run's end
    StreamRequest request_;
    std::optional<std::uint64_t> seekTarget_; // a seek the next play starts from
    bool playing_ = false;                    // as the controlling thread sees it
    std::uint64_t stopped_ = 0;               // the position while not playing
    std::uint64_t playFrom_ = 0;              // where the run asked for starts, until it has
    MCIERROR runError_ = 0;
    std::uint64_t runGeneration_ = 0; // the request the running run serves
    std::uint64_t runFrom_ = 0;       // that run's first frame
    std::uint64_t runSerial_ = 0;     // counts the output's starts, to tell its counts apart
    bool runStarted_ = false;         // the output plays that run's frames
    bool woken_ = false;
    OutputBackend* publishedOutput_ = nullptr; // output_, for the position; set once
    std::shared_ptr<StreamWorker> quitting_;   // the stream's reference, once it quit
    std::uint64_t length_;                     // the source's frames, or fewer once it fell short
};

} // namespace mci
