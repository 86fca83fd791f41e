#pragma once

#include <span>

namespace engine {

// Keeps the summed mix within full scale without touching what already fits. Stereo-linked
// (one gain for both ears, so a sound keeps its place) with an instant attack: the gain falls
// on the very sample that would pass full scale, so nothing is delayed and no look-ahead is
// needed. The gain then holds a moment, long enough for a low note's whole cycle to pass under
// one gain, and comes back slowly, so a string of shots over the music ducks the mix smoothly
// instead of flattening each crack. While every sample fits and no loud one is being released,
// the samples pass exactly as they came. A sample that is not a number is heard as silence.
class Limiter {
public:
    static constexpr float kCeiling = 1.0f;  // full scale

    explicit Limiter(int sampleRate, float holdSeconds = 0.02f, float releaseSeconds = 0.2f);

    // Limits interleaved left/right frames in place, carrying on from the previous call.
    void Process(std::span<float> stereoFrames);
    // The gain on the last frame processed: 1 when nothing was limited.
    float gain() const { return envelope_ > kCeiling ? kCeiling / envelope_ : 1.0f; }

private:
    float release_;  // the envelope's fall per frame once the hold is over
    int holdFrames_;
    float envelope_ = 0.0f;  // the loudest recent peak, held and then released
    int holdLeft_ = 0;
};

}  // namespace engine
