#pragma once

#include "data/MissionSet.h"
#include "platform/engine/GameObject.h"

namespace engine {
class World;
}
namespace missions {
class GameController;
}

namespace scenes {

// The in-mission canvas, laid out for a phone held sideways: the move stick and the health bar
// on the left, the look pad over the right of the screen with the fire, zoom, reload, crouch,
// weapon-switch and grenade buttons on it, the kill counter, the objectives and the magazine
// at the top; and the panels over it: the final-shot banners, pause, settings, win (three stars
// and the reward), coming soon, fail, the rating prompt, the tap-to-start hint and the loading
// screen. The canvas (tag "canvas1") carries the mission controller, every reference of which
// is wired here, together with the per-mission arrays from the mission data.
struct MissionHud {
    engine::GameObject* canvas = nullptr;
    missions::GameController* controller = nullptr;
    // What the player's fail sequence shows and hides.
    engine::GameObject* loosePan = nullptr;
    engine::GameObject* InGameUI = nullptr;
    engine::GameObject* InGamePrev = nullptr;

    static constexpr float kLeastLookSensitivity = 0.1f;
    static constexpr float kMostLookSensitivity = 2.0f;

    static MissionHud Build(engine::World& world, const data::MissionSet& missions);
};

}  // namespace scenes
