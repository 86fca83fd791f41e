/*
 * A peak envelope sets one gain for both channels: it jumps to a frame at least as loud at once,
 * waits out the hold, then decays, and frames are scaled only while it is above the ceiling.
 */
#include "platform/engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

Limiter::Limiter(int sampleRate, float holdSeconds, float releaseSeconds) {
    const float rate = static_cast<float>(std::max(1, sampleRate));
    holdFrames_ = static_cast<int>(std::lround(std::max(0.0f, holdSeconds) * rate));
    // Decay factor per frame: at 48000 Hz and 0.2 s it is exp(-1/9600), so the envelope falls to
    // 1/e in 9600 frames.
    release_ = releaseSeconds > 0.0f ? std::exp(-1.0f / (releaseSeconds * rate)) : 0.0f;
}

void Limiter::Process(std::span<float> stereoFrames) {
    const std::size_t frames = stereoFrames.size() / 2;
    float* s = stereoFrames.data();
    for (std::size_t f = 0; f < frames; ++f) {
        float& l = s[2 * f];
        float& r = s[2 * f + 1];
        if (!std::isfinite(l)) l = 0.0f;
        if (!std::isfinite(r)) r = 0.0f;
        const float peak = std::max(std::abs(l), std::abs(r));
        if (peak >= envelope_) {
            envelope_ = peak;
            holdLeft_ = holdFrames_;
        } else if (holdLeft_ > 0) {
            --holdLeft_;
        } else if (envelope_ > kCeiling) {
            // Never below the current peak, so the gain always fits this frame.
            envelope_ = std::max(peak, envelope_ * release_);
        }
        if (envelope_ <= kCeiling) continue;
        // The division can round a hair above the ceiling; the clamp keeps the promise.
        const float g = kCeiling / envelope_;
        l = std::clamp(l * g, -kCeiling, kCeiling);
        r = std::clamp(r * g, -kCeiling, kCeiling);
    }
}

}  // namespace engine
