#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace shooter {
class PlayerController;
}

namespace missions {

// On a mission's final-shot object (the banner the controller switches on when one enemy is
// left): while the banner shows, a marker hangs `height` metres above the last living enemy so
// the player knows where the final shot waits. The marker goes when the banner does.
//
// While the player looks through a sniper's scope the banner steps aside (the lens covers the
// middle of the screen, and the banner would lie across the reticle); the marker stays, it is
// what the scope is looking for.
class FinalShotMarker : public engine::Component {
public:
    engine::Ref<engine::GameObject> marker;
    float height = 2.4f;

    void OnEnable() override { LateUpdate(); }
    void OnDisable() override;
    void LateUpdate() override;

private:
    void ShowBanner(bool shown);
    engine::Ref<shooter::PlayerController> player_;
    bool bannerShown_ = true;
};

}  // namespace missions
