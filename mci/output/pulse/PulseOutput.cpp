#include "mci/output/pulse/PulseOutput.h"
#include "mci/ModuleDescriptor.h"

namespace mci {

using Lock = PulseConnection::Lock;

PulseOutput::~PulseOutput() {
    stop();
}

MCIERROR PulseOutput::acquire(const AudioFormat& format) {
    format_ = format;
    return connection_.connect() ? 0 : MCIERR_NO_AUDIO_OUTPUT;
}

// A connection lost since (the server restarted) is made again first.
MCIERROR PulseOutput::start(RingBuffer& ring, std::function<void()> wake,
                            std::chrono::milliseconds answerLimit) {
    stop();
    const auto timeout = static_cast<pa_usec_t>(answerLimit.count()) * PA_USEC_PER_MSEC;
    return connection_.connect(timeout) && openPlayback(ring, wake, timeout) ? 0 : MCIERR_NO_AUDIO_OUTPUT;
}

// A playback that fails to open goes (and removes its stream) while the lock is still held.
bool PulseOutput::openPlayback(RingBuffer& ring, const std::function<void()>& wake, pa_usec_t timeoutUsec) {
    Lock lock(connection_);
    if (!connection_.ready())
        return false;
    auto playback = std::make_unique<PulsePlayback>(connection_, format_, ring, wake, clock_);
    if (!playback->open(timeoutUsec))
        return false;
    playback_ = std::move(playback);
    return true;
}

void PulseOutput::finish() {
    Lock lock(connection_);
    if (playback_)
        playback_->finish();
}

void PulseOutput::stop() {
    release(true);
}

void PulseOutput::abandon() {
    release(false);
}

// Removes the run's stream: stopped exactly (corked, the server's count of what it played taken)
// or let go with the count last published, carried on as the position showed it.
void PulseOutput::release(bool exactly) {
    Lock lock(connection_);
    if (!playback_)
        return;
    played_ = exactly ? playback_->close() : clock_.read(format_.rate);
    playback_.reset();
    clock_.publish(played_, false, played_);
}

// Read from what the mainloop's thread publishes, without the lock: the worker asks each time it
// wakes, and it is woken from within a write request, while the mainloop still holds the lock.
std::uint64_t PulseOutput::framesPlayed() const {
    return playback_ ? clock_.read(format_.rate) : played_;
}

std::uint64_t PulseOutput::takeFramesPlayed() {
    Lock lock(connection_);
    const std::uint64_t frames = played_;
    played_ = 0;
    clock_.publish(0, false, 0);
    return frames;
}

bool PulseOutput::flushed() const {
    return playback_ && playback_->drained();
}

MCIERROR PulseOutput::failure() const {
    return playback_ && playback_->failed() ? MCIERR_NO_AUDIO_OUTPUT : 0;
}

} // namespace mci

namespace {
const mci::OutputBackendFactory factory = []() -> std::unique_ptr<mci::OutputBackend> {
    return std::make_unique<mci::PulseOutput>();
};
} // namespace

// The module's backends, which the output choice finds through the descriptor.
MCI_MODULE(pulse, "output", factory);
