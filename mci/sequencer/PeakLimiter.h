// Keeps stereo float frames below full scale: the gain drops at once to whatever keeps a frame's
// louder channel at the ceiling, and comes back to 1 smoothly over a fraction of a second.
// Quiet passages pass unchanged; only the peaks of dense, loud passages are turned down.
#pragma once

#include <cstddef>

namespace mci {

class PeakLimiter {
  public:
    explicit PeakLimiter(int rate);

    // Limits `frames` interleaved stereo frames in place.
    void process(float* samples, std::size_t frames);
    // Forgets the passage before (after a seek).
    void reset() { gain_ = 1.0f; }

  private:
    float gain_ = 1.0f;
    float release_; // the share of the way back to 1 that the gain goes each frame
};

} // namespace mci
