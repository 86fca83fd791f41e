#pragma once

#include "platform/engine/Component.h"

namespace props {

// On the mission scene: the frame rate is not tied to the display's refresh while a mission
// is played (vertical sync off, sync count 0). The front end applies it from the next frame.
class TargetFrame : public engine::Component {
public:
    void Start() override;
};

}  // namespace props
