// The sound output through libpulse, straight to the sound server (PulseAudio, or PipeWire through
// pipewire-pulse). One connection serves every output of the process: made on the first play and
// kept; a playback stream exists only while a run plays (PulsePlayback). A run that finds the
// connection gone (the server restarted) connects again.
#pragma once

#include <cstdint>
#include <memory>

#include "mci/output/pulse/PulseConnection.h"
#include "mci/output/pulse/PulsePlayback.h"
#include "mci/pipeline/OutputBackend.h"

namespace mci {

class PulseOutput : public OutputBackend {
  public:
    PulseOutput() = default;
    ~PulseOutput() override;
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    // Connects to the server; MCIERR_NO_AUDIO_OUTPUT when none answers.
    MCIERROR acquire(const AudioFormat& format) override;
    MCIERROR start(RingBuffer& ring, std::function<void()> wake,
                   std::chrono::milliseconds answerLimit) override;
    void finish() override;
    void stop() override;
    void abandon() override;

    std::uint64_t framesPlayed() const override;
    std::uint64_t publishedFramesPlayed() const override { return clock_.read(format_.rate); }
    // Taken after stop(): the frames the stopped run played.
    std::uint64_t takeFramesPlayed() override;
    bool flushed() const override;
    MCIERROR failure() const override;
    bool wakes() const override { return true; }

  private:
    bool openPlayback(RingBuffer& ring, const std::function<void()>& wake, pa_usec_t timeoutUsec);
    void release(bool exactly);

    AudioFormat format_;
    PulseConnection& connection_ = PulseConnection::shared();
    // The worker alone sets playback_ (with the connection's lock held, as the mainloop's callbacks
    // reach it) and played_, so it reads both without the lock.
    std::unique_ptr<PulsePlayback> playback_;
    std::uint64_t played_ = 0; // frames the last stopped run played, until taken
    PlayedClock clock_;        // framesPlayed(), for any thread
};

} // namespace mci
