// Plays a source through the audio output. A feeder thread reads the source ahead into a ring
// buffer while the output takes frames from the ring on its own thread; the position is the first
// frame of the current run plus the frames the output has played. Halting or seeking drops what
// was read ahead, so the next run reads the source again from the position. A source that gives
// fewer frames than it announced (a file cut short, a read error) ends there: the length shrinks
// to what could be read, so the run ends as at the end of the medium rather than short of it.
//
// A run starts on the feeder thread: positioning the source, the first reads and opening the
// output all happen there, so a play request returns before the medium is touched (a CD drive
// may take seconds to spin up). The output is also closed there, outside the stream's lock, so
// that position queries never wait behind it. Once the ring holds the run's last frame the output
// is told so (finish()); the run ends when the output has played that frame, or when the output
// fails, which ends the run with its error.
//
// One controlling thread calls the members; the feeder thread is private to the stream.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "mci/mci.h"
#include "mci/pipeline/AudioOutput.h"
#include "mci/pipeline/RingBuffer.h"
#include "mci/pipeline/Source.h"

namespace mci {

class Stream {
  public:
    explicit Stream(std::unique_ptr<Source> source);
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Chooses the output for the source's format and checks that it can be had; called before
    // playing. Only the first call does the work, so that nothing of the output is loaded or
    // connected before the first play.
    MCIERROR acquireOutput() { return output_.acquire(format_); }

    // Plays from the position up to endFrame (at most the length) and returns at once. Playing
    // stops by itself at endFrame with the position there; nothing plays when the position is at
    // or past endFrame.
    void play(std::uint64_t endFrame);
    // Stops playing and releases the output; the position stays at the last frame played.
    void halt();
    // Halts and moves the position to frame (at most length()).
    void seek(std::uint64_t frame);
    // Returns once playing has stopped, at its end or by halt(): 0, or the error that kept the
    // run from starting (the source could not be positioned, or no output could be opened) or
    // cut it off (the output failed).
    MCIERROR waitUntilHalted();

    bool playing() const;
    std::uint64_t position() const;
    std::uint64_t length() const { return length_.load(); }
    const AudioFormat& format() const { return format_; }

  private:
    void fillRing(std::uint64_t upToFrames);
    bool drained() const { return sourceDone_ && output_.flushed(); }
    void feed();
    MCIERROR startRun();
    MCIERROR keepFeeding();
    bool quitting() const;
    void wake();
    void sleep(std::chrono::milliseconds period);
    void finishRun(MCIERROR error);

    std::unique_ptr<Source> source_;
    AudioFormat format_;
    std::atomic<std::uint64_t> length_; // the source's frames, or fewer once it fell short
    RingBuffer ring_;
    AudioOutput output_;                   // after ring_: it is stopped before the ring goes away
    std::unique_ptr<std::byte[]> scratch_; // uninitialised, like the ring

    // Owned by the feeder while it runs, by the controlling thread otherwise.
    std::uint64_t fed_ = 0;   // next frame to read from the source
    std::uint64_t end_ = 0;   // frame at which this run stops
    bool sourceDone_ = false; // everything up to end_ (or the source's end) is in the ring

    mutable std::mutex mutex_;
    std::condition_variable halted_;
    std::uint64_t runStart_ = 0; // position of the first frame of this run
    MCIERROR runError_ = 0;      // why the last run could not start, or was cut off
    bool playing_ = false;
    bool quit_ = false;
    std::thread feeder_;

    std::mutex wakeMutex_;
    std::condition_variable wakeFeeder_;
    bool woken_ = false; // a wake the feeder has not slept on yet
};

} // namespace mci
