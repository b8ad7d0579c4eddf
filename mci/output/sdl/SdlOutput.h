// The sound output through SDL2: what plays when SDL_AUDIODRIVER chooses an SDL driver, or when no
// sound server answers libpulse. The SDL audio subsystem is held from acquire() to destruction;
// the SDL output device itself is open only between start() and stop(), so a device that is not
// playing holds no stream on the sound server. The output callback copies frames from a ring
// buffer and counts them; when the ring runs dry it plays silence.
//
// SDL's audio calls are made under one lock of the process: several streams' workers may open and
// close outputs at once.
//
// SDL does not say what the sound server has played, so the end of a run is a guess: once the
// ring holds the run's last frames (finish()), the callback counts the silence it plays after
// them, and the run counts as played after enough of it for the server's buffer to have emptied.
#pragma once

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdint>

#include "mci/pipeline/OutputBackend.h"

namespace mci {

class SdlOutput : public OutputBackend {
  public:
    SdlOutput() = default;
    ~SdlOutput() override;
    SdlOutput(const SdlOutput&) = delete;
    SdlOutput& operator=(const SdlOutput&) = delete;

    // Starts SDL audio and checks that an output for format can be opened: SDL cannot tell
    // otherwise whether it has one (its ALSA driver starts without a sound card).
    MCIERROR acquire(const AudioFormat& format) override;
    MCIERROR start(RingBuffer& ring, std::function<void()> wake,
                   std::chrono::milliseconds answerLimit) override;
    void finish() override { finished_ = true; }
    void stop() override;
    void abandon() override { stop(); }

    std::uint64_t framesPlayed() const override { return framesPlayed_.load(); }
    // The callback's count is already an atomic that it keeps up to date.
    std::uint64_t publishedFramesPlayed() const override { return framesPlayed_.load(); }
    std::uint64_t takeFramesPlayed() override { return framesPlayed_.exchange(0); }
    bool flushed() const override { return tailFrames_.load() >= flushFrames_; }
    MCIERROR failure() const override { return 0; }
    // SDL's callback must not block, and its end is a count the worker polls.
    bool wakes() const override { return false; }

  private:
    SDL_AudioDeviceID openDevice(RingBuffer* ring);
    static void fill(void* self, Uint8* stream, int length);
    static void applyGain(const AudioFormat& format, std::byte* bytes, std::size_t length,
                          std::uint32_t thousandths);
    void countTail(std::size_t copiedFrames, std::size_t silentFrames);

    AudioFormat format_;
    bool subsystemHeld_ = false;
    SDL_AudioDeviceID device_ = 0;
    RingBuffer* ring_ = nullptr;
    std::atomic<std::uint64_t> framesPlayed_{0};
    std::atomic<bool> finished_{false};
    std::atomic<std::uint64_t> tailFrames_{0}; // silence played after the run's last frame
    std::uint64_t flushFrames_ = 0;
};

} // namespace mci
