#pragma once

#include "platform/engine/Component.h"

namespace props {

// On a prop that has no place in the final shot's cinematic (the mission's objective beacon,
// the first mission's hint signs): the first frame that finds `FinalBulletFired` set, it
// switches its own object off, once. Nothing switches it back on during the mission.
class DeActivateObject : public engine::Component {
public:
    bool once = false;

    void Start() override;
    void Update() override;
};

}  // namespace props
