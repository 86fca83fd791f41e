#pragma once

#include <string>
#include <vector>

#include "data/MissionSet.h"
#include "data/ScreenLayout.h"
#include "platform/engine/GameObject.h"

namespace engine {
class World;
}
namespace missions {
class GameController;
}

namespace scenes {

// The in-mission canvas, laid out in the screen file hud.json for a phone held sideways: the
// move stick and the health bar on the left, the look pad over the right of the screen with
// the fire, zoom, reload, crouch, weapon-switch and grenade buttons on it, the kill counter
// with the mission's countdown under it, the objectives and the magazine at the top; and the panels
// over it: the final-shot banners (one a mission, copies of the file's template), pause, settings,
// win (three stars and the reward), coming soon, fail, the rating prompt and the tap-to-start hint;
// over them the loading screen, which is the menu's own screen file (loading.json). The canvas (tag
// "canvas1") carries the mission controller, every reference of which is wired here from the
// widgets' names, together with the per-mission arrays from the mission data; every handler the
// file names is checked against the controller.
struct MissionHud {
    static constexpr const char* kScreen = "hud";
    // The loading screen in front of a restart or the next mission: the menu's own.
    static constexpr const char* kLoadingScreen = "loading";

    engine::GameObject* canvas = nullptr;
    missions::GameController* controller = nullptr;
    // What the player's fail sequence shows and hides.
    engine::GameObject* loosePan = nullptr;
    engine::GameObject* InGameUI = nullptr;
    engine::GameObject* InGamePrev = nullptr;
    // What the screen file lacked or got wrong, each also logged as an error.
    std::vector<std::string> problems;

    static MissionHud Build(engine::World& world, const data::MissionSet& missions,
                            const data::ScreenLayout& layout, const data::ScreenLayout& loading);
    // What Build would report for this file, found by building it in a world of its own
    // whose components never start: for checking the file without playing a mission.
    static std::vector<std::string> Check(const data::MissionSet& missions,
                                          const data::ScreenLayout& layout,
                                          const data::ScreenLayout& loading);
};

}  // namespace scenes
