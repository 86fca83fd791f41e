#pragma once

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Icon.h"
#include "platform/engine/ui/Rect.h"

namespace engine {

enum class FillMethod {
    None,        // the whole rect
    Horizontal,  // a bar growing from fillOrigin (health, loading)
    Radial360,   // a pie growing around the centre from the top (cooldowns, timers)
};

enum class FillOrigin { Left, Right };

// A coloured rect, optionally showing one of the drawn icons (tinted by the colour) and
// optionally only partly filled.
class Image : public Graphic {
public:
    Icon icon = Icon::None;
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a non-finite amount is refused and leaves the fill unchanged.
    void SetFillAmount(float amount);

    // The part of a rect a horizontal fill covers (the whole rect for the other methods).
    Rect FilledRect(const Rect& rect) const;
    // A radial fill covers the angles from the top, in degrees clockwise, between these two.
    float radialStartDegrees() const;
    float radialEndDegrees() const;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
