#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"

namespace shooter {
class PlayerController;
}

namespace missions {

class GameController;

// What the game adds to the kit's player controller, on the player object. When the player
// starts it takes the mission's hit points (also the health bar's maximum, stored as
// `PlayerMax`); after every frame it writes the hit points to `PlayerHealth`; at the start of
// each controller update it applies a requested health kit; when a hit takes the player down
// it runs the fail sequence that ends on the fail panel. It also gives the player's input
// component the game's look sensitivity.
class MissionPlayer : public engine::Component {
public:
    // The fail panel, and the two halves of the in-mission controls it hides.
    engine::Ref<engine::GameObject> loosePan;
    engine::Ref<engine::GameObject> InGameUI;
    engine::Ref<engine::GameObject> InGamePrev;
    engine::Ref<shooter::PlayerController> controller;
    engine::Ref<GameController> gameController;

    // One health kit's share of the mission's maximum hit points.
    static constexpr float kHealthKitShare = 0.125f;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void ApplyHealthKit();
    void GiveHealthKitBack();
    void Fail();
    engine::Task FailSequence();
};

}  // namespace missions
