// The sound output of one device, through SDL2. The SDL audio subsystem is held from acquire() to
// destruction; the SDL output device itself is open only between start() and stop(), so a device
// that is not playing holds no stream on the sound server. The output callback copies frames from
// a ring buffer and counts them; when the ring runs dry it plays silence.
#pragma once

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdint>

#include "mci/pipeline/RingBuffer.h"
#include "mci/pipeline/Source.h"
#include "mci/mci.h"

namespace mci {

class AudioOutput {
  public:
    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Starts SDL audio and checks that an output for format can be opened.
    MCIERROR acquire(const AudioFormat& format);
    // Opens the output and starts taking frames from ring.
    MCIERROR start(RingBuffer& ring);
    // Closes the output; no callback runs after it returns. Does nothing when not started.
    void stop();

    // Frames the callback has taken from the ring since the last takeFramesPlayed().
    std::uint64_t framesPlayed() const { return framesPlayed_.load(); }
    std::uint64_t takeFramesPlayed() { return framesPlayed_.exchange(0); }
    // Whether the output has played long enough past its last frame from the ring for that frame
    // to have left the sound server too: closing the output earlier would cut the end off.
    bool flushed() const { return silentFrames_.load() >= flushFrames_; }

  private:
    SDL_AudioDeviceID openDevice(RingBuffer* ring);
    static void fill(void* self, Uint8* stream, int length);

    AudioFormat format_;
    bool subsystemHeld_ = false;
    SDL_AudioDeviceID device_ = 0;
    RingBuffer* ring_ = nullptr;
    std::atomic<std::uint64_t> framesPlayed_{0};
    std::atomic<std::uint64_t> silentFrames_{0}; // silence played since the last frame from the ring
    std::uint64_t flushFrames_ = 0;
};

} // namespace mci
