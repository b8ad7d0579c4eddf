// The worker of a device's transport: its thread, its runs, its output, and the snapshot the
// requesting thread reads. Held by the transport and by its own thread, which lets it go when it
// quits, so that it outlives a transport destroyed while the output or the source still holds it up.
//
// The thread that sends requests never waits on the sound server or the medium: play, halt and
// seek post what is wanted and return; the worker acts on the latest request. What the requesting
// thread reads (playing or not, the position, the last run's error) comes from the snapshot: the
// position is the first frame of the current run plus what the output has published of its count
// (never the output's own lock), and after a halt the frame reached (the worker replaces the
// estimate made at the request with the output's exact count once it has stopped it). A play
// posted while the same run is still going on (a pause quickly undone) lets it go on without a gap.
//
// A source that gives fewer frames than it announced (a file cut short, a disc taken out) ends the
// run there, with its error: the length shrinks to what could be read. An output that loses its
// sound server is opened again: when a server answers within two seconds of the last frame heard,
// the run goes on from that frame; otherwise the run ends as a stop, with the position kept. An
// output that makes no progress for a second (a frozen server) counts as lost.
//
// A play may carry a notification (MCI_NOTIFY): the worker posts it when the run ends by itself,
// and the requesting thread when a newer request supersedes or aborts the run. The change signal
// goes out when a run ends by itself, when a ride-out plays on from the last frame heard, and when
// the frames heard reach a mark of the source (a disc's next track), no later than markLag after.
//
// Threads and locks: see ThreadRules.h.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <optional>

#include "mci/Notifications.h"
#include "mci/mci.h"
#include "mci/pipeline/OutputBackend.h"
#include "mci/pipeline/RingBuffer.h"
#include "mci/pipeline/Source.h"

namespace mci {

// What the requesting thread asked for last; the worker acts on the latest.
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
    // How late the change signal may come after the frames heard reached a mark of the source.
    static constexpr std::chrono::milliseconds markLag{40};

    // Creates the worker and starts its thread.
    static std::shared_ptr<StreamWorker> start(std::unique_ptr<Source> source);
    explicit StreamWorker(std::unique_ptr<Source> source);
    StreamWorker(const StreamWorker&) = delete;
    StreamWorker& operator=(const StreamWorker&) = delete;

    // The requesting thread's side.
    void play(std::uint64_t endFrame, const std::optional<NotifyTarget>& notify = std::nullopt);
    void halt();
    // A seek ends a run asked to notify with notifyValue: ABORTED, or SUPERSEDED for the seek of a
    // play from a point.
    void seek(std::uint64_t frame, unsigned notifyValue = MCI_NOTIFY_ABORTED);
    // The medium went away under a run: a run still playing ends (as a halt) with error as its
    // last error and its notification a failure. Whether one was playing.
    bool lose(MCIERROR error);
    // Asks the worker to quit, handing it the transport's reference: whatever the source and the
    // output still hold up, they are let go on the worker's thread, never the caller's.
    static void quit(std::shared_ptr<StreamWorker> worker);
    // Returns once the run posted last has ended: 0, or the error that kept it from starting or cut
    // it off. Waits at most the run's own length and a margin; then halts it and returns
    // MCIERR_HARDWARE.
    MCIERROR waitUntilHalted();
    bool playing() const;
    std::uint64_t position() const;
    std::uint64_t length() const;
    // The error that ended the last run by itself; 0 while a run plays or after one that ended well.
    MCIERROR lastError() const;

  private:
    // How a run ended: by itself (at its end, or with an error), or because a request newer than
    // the run's came and did not let it go on.
    struct RunEnd {
        std::uint64_t played = 0; // frames of the run heard
        MCIERROR error = 0;
        std::optional<StreamRequest> next;
    };
    using Clock = std::chrono::steady_clock;

    void work();
    StreamRequest nextRequest(std::uint64_t handled);
    std::optional<StreamRequest> newerRequest(std::uint64_t generation);
    StreamRequest serve(StreamRequest request);
    RunEnd run(std::uint64_t& from, StreamRequest& request);
    MCIERROR startRun(std::uint64_t from, std::uint64_t end, std::chrono::milliseconds answerLimit,
                      std::optional<std::uint64_t> generation = std::nullopt);
    std::optional<RunEnd> keepFeeding(std::uint64_t from, StreamRequest& request, Clock::time_point& heard);
    bool rideOut(std::uint64_t& from, const StreamRequest& request, Clock::time_point lastHeard);
    MCIERROR openOutput(std::chrono::milliseconds answerLimit);
    void fillRing(std::uint64_t upToFrames);
    std::chrono::milliseconds untilNextMark(std::uint64_t heard, std::optional<std::uint64_t>& mark);
    void publishRun(std::uint64_t generation, std::uint64_t from, bool started);
    void publishEnd(const StreamRequest& request, std::uint64_t position, MCIERROR error);
    void publishHalt(const StreamRequest& request, std::uint64_t position);
    // Under the lock: the notification of the run asked for last, if any, posted with value.
    void endNotification(unsigned value);
    // Under the lock.
    std::uint64_t positionWithoutOutput() const;
    void wake();
    void sleep(std::chrono::milliseconds period);

    // The worker's own.
    std::unique_ptr<Source> source_;
    AudioFormat format_;
    RingBuffer ring_;
    std::unique_ptr<std::byte[]> scratch_; // uninitialised, like the ring
    bool populated_ = false;               // the ring's and the scratch's pages are in place
    std::unique_ptr<OutputBackend> output_;
    // The output being chosen (its module loaded, the server connected) while the first run's source
    // gets ready; null when none could be had.
    std::future<std::unique_ptr<OutputBackend>> choosing_;
    std::uint64_t fed_ = 0;   // next frame to read from the source
    std::uint64_t end_ = 0;   // frame at which this run stops
    bool sourceDone_ = false; // everything up to end_ (or the source's end) is in the ring
    MCIERROR cutShort_ = 0;   // why the source gave fewer frames than this run asked for

    // Shared, under the lock.
    mutable std::mutex mutex_;
    std::condition_variable changed_; // a request, a wake of the output, a run's end
    StreamRequest request_;
    std::optional<std::uint64_t> seekTarget_; // a seek the next play starts from
    std::uint64_t seekGeneration_ = 0;        // the request of the last seek
    bool playing_ = false;                    // as the requesting thread sees it
    std::uint64_t stopped_ = 0;               // the position while not playing
    std::uint64_t playFrom_ = 0;              // where the run asked for starts, until it has
    MCIERROR runError_ = 0;
    std::optional<NotifyTarget> notify_; // the notification the run asked for last carries
    std::uint64_t runGeneration_ = 0;    // the request the running run serves
    std::uint64_t runFrom_ = 0;          // that run's first frame
    std::uint64_t runSerial_ = 0;        // counts the output's starts, to tell its counts apart
    bool runStarted_ = false;            // the output plays that run's frames
    // The furthest position shown in that run, through the losses of its output: the output's count
    // is carried on in real time between its reports, and a report can come in behind where it was
    // carried to.
    mutable std::uint64_t shownInRun_ = 0;
    bool woken_ = false;
    OutputBackend* publishedOutput_ = nullptr; // output_, for its published count; set once
    std::shared_ptr<StreamWorker> quitting_;   // the transport's reference, once it quit
    std::uint64_t length_;                     // the source's frames, or fewer once it fell short
};

} // namespace mci
