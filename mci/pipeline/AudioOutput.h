// The sound output of one device: chooses a backend when the device acquires its output and hands
// the stream's calls on to it (see OutputBackend for what each call means).
//
// SDL_AUDIODRIVER set in the environment chooses SDL with that driver (the tests use SDL's disk
// and dummy drivers that way). Otherwise the output talks to the sound server through libpulse,
// which serves PulseAudio and PipeWire desktops alike; when no server answers (plain ALSA), SDL
// picks what it can.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "mci/mci.h"
#include "mci/pipeline/OutputBackend.h"

namespace mci {

class AudioOutput {
  public:
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Chooses the backend and makes it ready for format, once: later calls keep what the first
    // chose (a backend that loses its server reconnects when it starts). MCIERR_NO_AUDIO_OUTPUT
    // when no output of any kind can be had.
    MCIERROR acquire(const AudioFormat& format);
    // Opens the output and starts taking frames from ring; an output that wakes() calls wake from
    // its own thread when the ring has run half empty and when flushed() or failure() may have
    // changed.
    MCIERROR start(RingBuffer& ring, std::function<void()> wake = {});
    // No more frames will come in this run than the ring holds now.
    void finish();
    // Closes the output; no frame is taken after it returns. Does nothing when not started.
    void stop();

    // Frames played since the last takeFramesPlayed().
    std::uint64_t framesPlayed() const;
    std::uint64_t takeFramesPlayed();
    // Whether, after finish(), the run's last frame has been played: closing the output earlier
    // would cut the end off.
    bool flushed() const;
    // 0, or why the output stopped in the middle of a run.
    MCIERROR failure() const;
    // Whether the output calls wake, so that the feeder need not keep polling it.
    bool wakes() const;

  private:
    std::unique_ptr<OutputBackend> backend_;
};

} // namespace mci
