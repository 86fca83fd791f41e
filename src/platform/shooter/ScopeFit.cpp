/*
 * Re-picks the canvas's width-to-height blend every frame, so a resized screen is followed.
 */
#include "platform/shooter/ScopeFit.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"

namespace shooter {

void ScopeFit::Update() {
    auto* canvas = gameObject().GetComponent<engine::Canvas>();
    if (canvas == nullptr) return;
    const engine::Vec2 screen = canvas->screenSize();
    const engine::Vec2 reference = canvas->referenceSize;
    // Aspect ratios compared without dividing: 2000x1000 against 1600x900 gives 1800000 > 1600000.
    const bool wider = screen.x * reference.y > reference.x * screen.y;
    canvas->matchWidthOrHeight = wider ? 1.0f : 0.5f;
}

}  // namespace shooter
