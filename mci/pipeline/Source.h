// What a device plays: a source of interleaved PCM frames that can be positioned by frame.
// A source is used by its transport's worker thread alone, which positions it and reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "mci/mci.h"

namespace mci {

enum class SampleType { Int16, Float32 }; // native byte order

struct AudioFormat {
    int rate = 0;
    int channels = 0;
    SampleType sampleType = SampleType::Int16;

    std::size_t bytesPerSample() const { return sampleType == SampleType::Int16 ? 2 : 4; }
    std::size_t bytesPerFrame() const { return bytesPerSample() * static_cast<std::size_t>(channels); }
};

class Source {
  public:
    virtual ~Source() = default;

    virtual AudioFormat format() const = 0;
    // Gets the source ready to play, on the transport's worker before each run: whatever it loads
    // that a request must not wait for. 0, or the error that keeps it from playing.
    virtual MCIERROR prepare() { return 0; }
    virtual std::uint64_t frameCount() const = 0;
    // Moves the read position to frame (0 to frameCount()); false when the source cannot go there.
    virtual bool seek(std::uint64_t frame) = 0;
    // Reads up to frames frames into out (in format()); returns the number read, fewer only at the
    // end of the medium or on a read error.
    virtual std::size_t read(std::byte* out, std::size_t frames) = 0;
    // Why read() gave fewer frames than it was asked for short of frameCount(): the error that ends
    // the run there.
    virtual MCIERROR readFailure() const { return MCIERR_HARDWARE; }
    // The first frame after `frame` at which a new part of the medium begins (a disc's next track):
    // the worker signals a change when it is heard. None by default.
    virtual std::optional<std::uint64_t> markAfter(std::uint64_t /*frame*/) const { return std::nullopt; }
};

} // namespace mci
