/*
 * Picks one sound backend for a device and forwards the stream's calls to it. acquire() tries the
 * modules in order and stores the first backend that accepts the format in backend_, which the
 * other calls then use. While backend_ is null, start() returns an error and the rest do nothing
 * or answer 0 or false.
 */
#include "mci/pipeline/AudioOutput.h"

#include <cstdlib>

#include "mci/Modules.h"

namespace mci {

namespace {

// An empty SDL_AUDIODRIVER counts as unset, so pulse is still tried first.
bool sdlChosen() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver != nullptr && *driver != '\0';
}

// A new backend from the output module of that name; null when the module cannot be loaded.
std::unique_ptr<OutputBackend> backendFrom(const char* module) {
    const OutputBackendFactory create = moduleConstant<OutputBackendFactory>(module, "output");
    return create ? create() : nullptr;
}

std::unique_ptr<OutputBackend> acquired(const char* module, const AudioFormat& format, MCIERROR& error) {
    std::unique_ptr<OutputBackend> backend = backendFrom(module);
    // error is 0 exactly when a backend is returned; one that refuses the format is destroyed on
    // return.
    error = backend ? backend->acquire(format) : MCIERR_NO_AUDIO_OUTPUT;
    return error == 0 ? std::move(backend) : nullptr;
}

} // namespace

AudioOutput::AudioOutput() = default;

AudioOutput::~AudioOutput() = default;

MCIERROR AudioOutput::acquire(const AudioFormat& format) {
    if (backend_)
        return 0;
    MCIERROR error = 0;
    if (!sdlChosen())
        backend_ = acquired("pulse", format, error);
    // This attempt overwrites error, so pulse failing and sdl succeeding returns 0. If both fail,
    // backend_ stays null and the next acquire() tries again.
    if (!backend_)
        backend_ = acquired("sdl", format, error);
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

// False without a backend, so waiting for it before a successful acquire() would never end.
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
