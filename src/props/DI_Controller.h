#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace props {

// Walks the character controller on its object with the touch controls: on the ground the
// move stick sets its speed across the ground in the object's own axes (x to the right, y
// ahead) and a held "Jump" button launches it; gravity pulls it down all the time. The axes
// "Horizontal" and "Vertical" of the controls are the move stick's x and y.
class DI_Controller : public engine::Component {
public:
    float speed = 6.0f;
    float jumpSpeed = 8.0f;
    float gravity = 20.0f;
    engine::Vec3 moveDirection{0.0f};

    void Update() override;
};

}  // namespace props
