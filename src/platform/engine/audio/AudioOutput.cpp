#include "platform/engine/audio/AudioOutput.h"

#include <cmath>

namespace engine {

std::int64_t AudioOutput::FramesWanted(double realDelta) {
    if (!std::isfinite(realDelta) || realDelta <= 0.0) return 0;
    owed_ += realDelta * sampleRate_;
    // A frame's worth of rounding slack, so 1/60 s at 48 kHz is 800 frames every time.
    double whole = std::floor(owed_ + 1e-6);
    owed_ -= whole;
    if (owed_ < 0.0) owed_ = 0.0;
    return static_cast<std::int64_t>(whole);
}

}  // namespace engine
