/*
 * Derives the canvas scale from the screen and reference sizes, then divides the screen by it to
 * get canvas units.
 */
#include "platform/engine/ui/Canvas.h"

#include <cmath>

#include "platform/engine/World.h"
#include "platform/engine/ui/UiSystem.h"

namespace engine {

Vec2 Canvas::screenSize() const {
    const UiSystem* ui = world().FindSystem<UiSystem>();
    return ui != nullptr ? ui->screenSize() : referenceSize;
}

float Canvas::scale() const {
    const Vec2 screen = screenSize();
    // Logarithms need positive ratios; returning 1 also keeps size() from dividing by zero.
    if (referenceSize.x <= 0.0f || referenceSize.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
        return 1.0f;
    const float match = math::Clamp01(matchWidthOrHeight);
    const float byWidth = std::log2(screen.x / referenceSize.x);
    const float byHeight = std::log2(screen.y / referenceSize.y);
    // For 2560x720 at match 0.5, the logs 1 and 0 blend to 0.5, a scale of about 1.41.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

Vec2 Canvas::size() const {
    return screenSize() / scale();
}

}  // namespace engine
