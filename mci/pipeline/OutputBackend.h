// The operations every sound output provides, one backend per module (output/pulse, output/sdl);
// chooseOutput picks one for a stream. Errors are MCIERR_ codes. A module gives its backends
// through the OutputBackendFactory its descriptor names (kind "output").
//
// A run goes: start() opens the output on the ring, the output takes frames from the ring on its
// own thread while the transport's worker refills it, finish() says that the ring now holds the last
// frames of the run, flushed() turns true once the last of them has been played, stop() closes the
// output. stop() may also come at any point of a run, to halt it, and abandon() when the output
// was lost.
//
// The transport's worker makes every call, except publishedFramesPlayed(), which the thread that
// asks for the position may make at any time: it reads what the output's own thread published,
// takes no lock of the output and calls into no audio library, so it answers at once whatever the
// sound server does.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "mci/mci.h"
#include "mci/pipeline/RingBuffer.h"
#include "mci/pipeline/Source.h"

namespace mci {

class OutputBackend {
  public:
    virtual ~OutputBackend() = default;

    // Makes the output ready for format without playing anything: 0, or MCIERR_NO_AUDIO_OUTPUT.
    virtual MCIERROR acquire(const AudioFormat& format) = 0;
    // Opens the output and starts taking frames from ring, waiting at most answerLimit for the
    // sound server. An output that wakes() calls wake, from its own thread, when the ring has run
    // half empty and when flushed() or failure() may have changed; wake does not wait for anything.
    virtual MCIERROR start(RingBuffer& ring, std::function<void()> wake,
                           std::chrono::milliseconds answerLimit) = 0;
    // No frames will be added to the ring in this run beyond those already in it.
    virtual void finish() = 0;
    // Closes the output; nothing is taken from the ring after it returns, and framesPlayed() is
    // then exact. Does nothing when not started.
    virtual void stop() = 0;
    // Closes an output that failed or stopped playing, without waiting for the server: the frames
    // played stay what was last known of them.
    virtual void abandon() = 0;

    // Frames played since the last takeFramesPlayed(): never more than were taken from the ring.
    virtual std::uint64_t framesPlayed() const = 0;
    // framesPlayed() as the output's thread last published it, carried on in real time since then
    // while playing: what any thread may read, without a lock.
    virtual std::uint64_t publishedFramesPlayed() const = 0;
    virtual std::uint64_t takeFramesPlayed() = 0;
    // Whether, after finish(), every frame of the run has been played.
    virtual bool flushed() const = 0;
    // 0, or why the output stopped playing by itself in the middle of a run.
    virtual MCIERROR failure() const = 0;
    // Whether the output calls wake (see start()), so that the worker need not keep polling it.
    virtual bool wakes() const = 0;
};

using OutputBackendFactory = std::unique_ptr<OutputBackend> (*)();

} // namespace mci
