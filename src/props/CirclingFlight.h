#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace props {

// Flies its object round a circle at a steady height in game time, nose along its path and
// banked into the turn: the helicopter patrolling over a mission's map.
class CirclingFlight : public engine::Component {
public:
    engine::Vec3 centre{0.0f};  // the circle's middle, at flying height
    float radius = 60.0f;
    float degreesPerSecond = 8.0f;  // how fast round the circle; negative flies clockwise
    float bank = 12.0f;             // roll into the turn, degrees
    float angle = 0.0f;             // where on the circle, degrees from +x towards +z

    void Start() override;
    void Update() override;

private:
    void Place();
};

}  // namespace props
