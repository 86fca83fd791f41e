#include "platform/desktop/DynamicResolution.h"

#include <algorithm>
#include <cmath>

namespace desktop {

float DynamicResolution::Next(double drawSeconds, double otherSeconds) {
    if (!(drawSeconds > 0.0) || !std::isfinite(drawSeconds) || !std::isfinite(otherSeconds))
        return scale_;
    // What is left of the frame for drawing once the rest has run; never less than a quarter,
    // or a slow game step would drive the view to its lowest scale for nothing.
    const double budget = std::max(settings_.targetSeconds - std::max(otherSeconds, 0.0),
                                   settings_.targetSeconds * 0.25);
    const double wanted = budget * settings_.aim;
    const double ideal = std::clamp(scale_ * std::sqrt(wanted / drawSeconds),
                                    static_cast<double>(settings_.minScale),
                                    static_cast<double>(settings_.maxScale));
    // Next to a bound the scale goes all the way to it; elsewhere it holds still within a few
    // per cent of the aim, so noise in the timings makes no shimmer.
    for (float bound : {settings_.minScale, settings_.maxScale})
        if (ideal == bound && std::abs(scale_ - bound) < 0.03f) return scale_ = bound;
    if (std::abs(ideal - scale_) < 0.02 * scale_) return scale_;
    // Down quickly when over budget, up gently when there is room.
    const float step = ideal < scale_ ? settings_.easing * 2.0f : settings_.easing;
    scale_ += static_cast<float>(ideal - scale_) * std::min(step, 1.0f);
    scale_ = std::clamp(scale_, settings_.minScale, settings_.maxScale);
    return scale_;
}

}  // namespace desktop
