#include "mci/output/sdl/SdlOutput.h"

#include "mci/ModuleDescriptor.h"
#include "mci/pipeline/OutputVolume.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace mci {

namespace {

// SDL's buffer in frames: the power of two nearest to 20 ms, so the position, which counts the
// frames handed to SDL, runs at most about 20 ms ahead of what is heard.
Uint16 bufferFrames(int rate) {
    const int target = rate / 50;
    int frames = 64;
    while (frames < 8192 && frames * 3 / 2 < target)
        frames *= 2;
    return static_cast<Uint16>(frames);
}

// The silence played after the last frame before the output may close: a few of SDL's buffers,
// and at least 100 ms for the sound server's own buffer.
std::uint64_t flushFrames(int rate) {
    return std::max<std::uint64_t>(3u * bufferFrames(rate), rate / 10);
}

SDL_AudioFormat sdlFormat(SampleType type) {
    return type == SampleType::Int16 ? AUDIO_S16SYS : AUDIO_F32SYS;
}

std::mutex& sdlLock() {
    static std::mutex* const lock = new std::mutex;
    return *lock;
}

} // namespace

SdlOutput::~SdlOutput() {
    stop();
    std::lock_guard lock(sdlLock());
    if (subsystemHeld_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MCIERROR SdlOutput::acquire(const AudioFormat& format) {
    format_ = format;
    flushFrames_ = flushFrames(format.rate);
    // The players handle their own signals; SDL would otherwise swallow SIGINT and SIGTERM.
    std::lock_guard lock(sdlLock());
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!subsystemHeld_ && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return MCIERR_NO_AUDIO_OUTPUT;
    subsystemHeld_ = true;
    const SDL_AudioDeviceID probe = openDevice(nullptr);
    if (probe == 0)
        return MCIERR_NO_AUDIO_OUTPUT;
    SDL_CloseAudioDevice(probe);
    return 0;
}

// The worker polls flushed(), so wake is not needed; SDL opens its device without a deadline of ours.
MCIERROR SdlOutput::start(RingBuffer& ring, std::function<void()> /*wake*/, std::chrono::milliseconds) {
    stop();
    finished_ = false;
    tailFrames_ = 0;
    std::lock_guard lock(sdlLock());
    device_ = openDevice(&ring);
    if (device_ == 0)
        return MCIERR_NO_AUDIO_OUTPUT;
    SDL_PauseAudioDevice(device_, 0);
    return 0;
}

void SdlOutput::stop() {
    std::lock_guard lock(sdlLock());
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    device_ = 0;
    ring_ = nullptr;
}

SDL_AudioDeviceID SdlOutput::openDevice(RingBuffer* ring) {
    ring_ = ring;
    SDL_AudioSpec wanted{};
    wanted.freq = format_.rate;
    wanted.format = sdlFormat(format_.sampleType);
    wanted.channels = static_cast<Uint8>(format_.channels);
    wanted.samples = bufferFrames(format_.rate);
    wanted.callback = &SdlOutput::fill;
    wanted.userdata = this;
    // No changes allowed: SDL converts our format to the hardware's when they differ.
    return SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
}

// SDL's device has no volume of the program's own: the output volume is a gain on the samples,
// none at full volume.
void SdlOutput::applyGain(const AudioFormat& format, std::byte* bytes, std::size_t length,
                          std::uint32_t thousandths) {
    if (thousandths >= fullVolume)
        return;
    const float gain = static_cast<float>(thousandths) / static_cast<float>(fullVolume);
    if (format.sampleType == SampleType::Float32) {
        auto* samples = reinterpret_cast<float*>(bytes);
        for (std::size_t i = 0; i < length / sizeof(float); ++i)
            samples[i] *= gain;
        return;
    }
    auto* samples = reinterpret_cast<std::int16_t*>(bytes);
    for (std::size_t i = 0; i < length / sizeof(std::int16_t); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<float>(samples[i]) * gain);
}

// Runs on SDL's audio thread: copies whole frames from the ring and plays silence for the rest.
// Whether the run is finished is read before the ring: from then on nothing is added to the ring,
// so silence played after that read follows the run's last frame. Silence from a ring that ran
// dry earlier in the run is not counted, so it cannot pass for the end having been played.
void SdlOutput::fill(void* self, Uint8* stream, int length) {
    auto* output = static_cast<SdlOutput*>(self);
    const bool last = output->finished_.load();
    auto* bytes = reinterpret_cast<std::byte*>(stream);
    const std::size_t frameBytes = output->format_.bytesPerFrame();
    const std::size_t wanted = static_cast<std::size_t>(length) / frameBytes * frameBytes;
    const std::size_t copied = output->ring_ ? output->ring_->read(bytes, wanted) : 0;
    std::memset(bytes + copied, 0, static_cast<std::size_t>(length) - copied);
    applyGain(output->format_, bytes, copied, outputVolume());
    output->framesPlayed_.fetch_add(copied / frameBytes);
    if (last)
        output->countTail(copied / frameBytes, (static_cast<std::size_t>(length) - copied) / frameBytes);
}

void SdlOutput::countTail(std::size_t copiedFrames, std::size_t silentFrames) {
    if (copiedFrames > 0)
        tailFrames_.store(silentFrames);
    else
        tailFrames_.fetch_add(silentFrames);
}

} // namespace mci

namespace {
const mci::OutputBackendFactory factory = []() -> std::unique_ptr<mci::OutputBackend> {
    return std::make_unique<mci::SdlOutput>();
};
} // namespace

// The module's backends, which the output choice finds through the descriptor.
MCI_MODULE(sdl, "output", factory);
