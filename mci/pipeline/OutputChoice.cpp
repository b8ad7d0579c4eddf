#include "mci/pipeline/OutputChoice.h"

#include <cstdlib>

#include "mci/Modules.h"

namespace mci {

namespace {

bool sdlChosen() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver != nullptr && *driver != '\0';
}

// A backend of the output module of that name, ready for format; null when the module cannot be
// loaded or the output cannot be had.
std::unique_ptr<OutputBackend> acquired(const char* module, const AudioFormat& format) {
    const OutputBackendFactory create = moduleConstant<OutputBackendFactory>(module, "output");
    std::unique_ptr<OutputBackend> backend = create ? create() : nullptr;
    return backend && backend->acquire(format) == 0 ? std::move(backend) : nullptr;
}

} // namespace

MCIERROR chooseOutput(const AudioFormat& format, std::unique_ptr<OutputBackend>& chosen) {
    if (!sdlChosen())
        chosen = acquired("pulse", format);
    if (!chosen)
        chosen = acquired("sdl", format);
    return chosen ? 0 : MCIERR_NO_AUDIO_OUTPUT;
}

} // namespace mci
