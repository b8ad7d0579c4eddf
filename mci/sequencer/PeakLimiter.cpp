/*
 * Scales both channels by one running gain that lasts between calls, so a passage may come in
 * blocks.
 */
#include "mci/sequencer/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace mci {

namespace {

constexpr float ceiling = 0.891f;       // -1 dBFS
constexpr float releaseSeconds = 0.25f; // time constant of the way back to full gain

} // namespace

PeakLimiter::PeakLimiter(int rate)
    : release_(1.0f - std::exp(-1.0f / (releaseSeconds * static_cast<float>(rate)))) {}

void PeakLimiter::process(float* samples, std::size_t frames) {
    for (std::size_t i = 0; i < frames; ++i) {
        float* frame = samples + 2 * i;
        const float peak = std::max(std::fabs(frame[0]), std::fabs(frame[1]));
        gain_ += (1.0f - gain_) * release_;
        // Checked after the release step, so this frame still meets the ceiling: a peak of 1.782
        // at gain 1 gives 0.5.
        if (peak * gain_ > ceiling)
            gain_ = ceiling / peak;
        frame[0] *= gain_;
        frame[1] *= gain_;
    }
}

} // namespace mci
