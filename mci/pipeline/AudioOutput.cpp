#include "mci/pipeline/AudioOutput.h"

#include <cstdlib>

#include "mci/pipeline/PulseOutput.h"
#include "mci/pipeline/SdlOutput.h"

namespace mci {

namespace {

bool sdlChosen() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver != nullptr && *driver != '\0';
}

std::unique_ptr<OutputBackend> acquired(std::unique_ptr<OutputBackend> backend, const AudioFormat& format,
                                        MCIERROR& error) {
    error = backend->acquire(format);
    return error == 0 ? std::move(backend) : nullptr;
}

} // namespace

AudioOutput::AudioOutput() = default;

AudioOutput::~AudioOutput() = default;

MCIERROR AudioOutput::acquire(const AudioFormat& format) {
    if (backend_)
        return backend_->acquire(format);
    MCIERROR error = 0;
    if (!sdlChosen())
        backend_ = acquired(std::make_unique<PulseOutput>(), format, error);
    if (!backend_)
        backend_ = acquired(std::make_unique<SdlOutput>(), format, error);
    return error;
}

MCIERROR AudioOutput::start(RingBuffer& ring, std::function<void()> wake) {
    return backend_ ? backend_->start(ring, std::move(wake)) : MCIERR_NO_AUDIO_OUTPUT;
}

void AudioOutput::finish() {
    if (backend_)
        backend_->finish();
}

void AudioOutput::stop() {
    if (backend_)
        backend_->stop();
}

std::uint64_t AudioOutput::framesPlayed() const {
    return backend_ ? backend_->framesPlayed() : 0;
}

std::uint64_t AudioOutput::takeFramesPlayed() {
    return backend_ ? backend_->takeFramesPlayed() : 0;
}

bool AudioOutput::flushed() const {
    return backend_ && backend_->flushed();
}

MCIERROR AudioOutput::failure() const {
    return backend_ ? backend_->failure() : 0;
}

bool AudioOutput::wakes() const {
    return backend_ && backend_->wakes();
}

} // namespace mci
