/*
 * Turns an image's fill amount into the part to draw.
 */
#include "platform/engine/ui/Image.h"

#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) {
    if (!std::isfinite(amount)) return;
    fillAmount_ = math::Clamp01(amount);
}

Rect Image::FilledRect(const Rect& rect) const {
    if (fillMethod != FillMethod::Horizontal) return rect;
    Rect r = rect;
    r.size.x = rect.size.x * fillAmount_;
    // At a quarter full, x from 100 to 300 becomes 250 to 300.
    if (fillOrigin == FillOrigin::Right) r.min.x = rect.max().x - r.size.x;
    return r;
}

// Counter-clockwise fills end at 360: a quarter covers 270 to 360.
float Image::radialStartDegrees() const {
    return fillClockwise ? 0.0f : 360.0f - 360.0f * fillAmount_;
}

float Image::radialEndDegrees() const {
    return fillClockwise ? 360.0f * fillAmount_ : 360.0f;
}

}  // namespace engine
