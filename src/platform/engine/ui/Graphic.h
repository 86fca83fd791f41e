#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class RectTransform;

// Something the UI draws in its object's rect: the base of images and labels. A graphic that
// is a raycast target takes the pointer where it is drawn, for its own object's handler or the
// nearest one above it (a label on a button presses the button); one that is not lets the
// pointer through to what lies below.
class Graphic : public Component {
public:
    Vec4 color{1.0f};
    bool raycastTarget = true;

    // The object's rect, or nullptr when it has none (then it is neither drawn nor hit).
    RectTransform* rectTransform() const;
};

}  // namespace engine
