#pragma once

#include "platform/engine/Component.h"

namespace shooter {

// Keeps the scope's lens, drawn as tall as the reference screen, inside the screen: on a screen
// wider than the reference (a phone held sideways) the scope's canvas follows the screen's
// height alone, so the lens and its rim never run past the top and bottom; on a narrower one (a
// tablet) it keeps the usual blend, so the lens does not grow over the controls at the sides.
class ScopeFit : public engine::Component {
public:
    void Update() override;
};

}  // namespace shooter
