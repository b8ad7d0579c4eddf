// Plays a source through a sound output. Each stream has one worker thread that owns its runs and
// its output: it positions the source, reads it ahead into a ring buffer, chooses, opens, starts,
// corks and closes the output, while the output takes frames from the ring on its own thread.
//
// The thread that sends requests (the controlling thread) never waits on the sound server or the
// medium: play, halt and seek post what is wanted and return; the worker acts on the latest
// request. What the controlling thread reads (playing or not, the position) comes from a snapshot
// kept by both: the position is the first frame of the current run plus what the output has
// played of it, and after a halt the frame reached (the worker replaces the estimate made at the
// request with the output's exact count once it has stopped it). A play posted while the same
// run is still going on (a pause quickly undone) lets it go on without a gap.
//
// A source that gives fewer frames than it announced (a file cut short, a read error) ends there:
// the length shrinks to what could be read, so the run ends as at the end of the medium rather
// than short of it. An output that loses its sound server is opened again: when a server answers
// within two seconds the run goes on from the last frame heard; otherwise the run ends as a stop,
// with the position kept. An output that makes no progress for two seconds (a frozen server)
// counts as lost.
//
// The stream's destruction leaves the worker to close the output and let the source go on its
// own thread, so that closing a device never waits for a server or a drive either.
#pragma once

#include <cstdint>
#include <memory>

#include "mci/mci.h"
#include "mci/pipeline/Source.h"

namespace mci {

class StreamWorker;

class Stream {
  public:
    explicit Stream(std::unique_ptr<Source> source);
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Plays from the position up to endFrame (at most the length). Playing stops by itself at
    // endFrame with the position there; nothing plays when the position is at or past endFrame.
    void play(std::uint64_t endFrame);
    // Stops playing; the position stays at the last frame played.
    void halt();
    // Halts and moves the position to frame (at most length()).
    void seek(std::uint64_t frame);
    // Returns once the run posted last has ended: 0, or the error that kept it from starting (the
    // source could not be positioned, no output could be had) or cut it off. Waits at most the
    // run's own length and a margin; then halts it and returns MCIERR_HARDWARE.
    MCIERROR waitUntilHalted();

    bool playing() const;
    std::uint64_t position() const;
    std::uint64_t length() const;
    const AudioFormat& format() const { return format_; }

  private:
    AudioFormat format_;
    std::shared_ptr<StreamWorker> worker_; // shared with the worker's thread
};

} // namespace mci
