#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace missions {

// On a mission's final-shot object (the banner the controller switches on when one enemy is
// left): while the banner shows, a marker hangs `height` metres above the last living enemy so
// the player knows where the final shot waits. The marker goes when the banner does.
class FinalShotMarker : public engine::Component {
public:
    engine::Ref<engine::GameObject> marker;
    float height = 2.4f;

    void OnEnable() override { LateUpdate(); }
    void OnDisable() override;
    void LateUpdate() override;
};

}  // namespace missions
