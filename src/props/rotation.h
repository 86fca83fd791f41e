#pragma once

#include "platform/engine/Component.h"

namespace props {

// Turns its object about its own up axis at a steady 50 degrees per second of game time:
// markers and pickups that turn to catch the eye. Stops with time, under the pause.
class rotation : public engine::Component {
public:
    static constexpr float kDegreesPerSecond = 50.0f;

    void Update() override;
};

}  // namespace props
