#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "scenes/ScreenBuilder.h"

namespace engine {
class World;
}
namespace menu {
class LevelController;
class MainMenuUI;
class MissionController;
class WeaponShowcase;
}  // namespace menu

namespace scenes {

struct SceneData;

// What a panel of the menu gets to build itself and hook into the hub: the screens built so
// far (their widgets by name, e.g. hub.Object("dailySlot") to put a hub button in), the hub,
// level selection and briefing components (to fill their panel references, e.g.
// hub->shopPanel), and a builder for its own screen files.
struct MenuContext {
    engine::World& world;
    const SceneData& data;
    ScreenBuilder& builder;
    engine::GameObject* canvas;   // the menu's canvas: a panel's screen is built under it
    BuiltScreen& hubScreen;       // hub.json: the two halves of the main screen
    BuiltScreen& levelScreen;     // levels.json
    BuiltScreen& briefingScreen;  // briefing.json
    menu::MainMenuUI& hub;        // on the object MainS, the target of the hub's buttons
    menu::LevelController& levels;
    menu::MissionController& briefing;
    // Places weapon stands behind their windows; a panel adds its own stands to it.
    menu::WeaponShowcase& showcase;
    // Run once every screen is built and wired, the hub's pop-ups (its top-up panels) too:
    // what a panel needs from screens built after it goes here.
    std::vector<std::function<void()>>& afterWiring;
    // The menu's problem list (MenuScene::Problems): add each of your screens' problems after
    // Bind, so that the shipped-screens test and the checker see them.
    std::vector<std::string>& problems;
};

// A panel installer: builds the panel's screens (ScreenBuilder::Build, then Bind with the
// targets it needs), puts its components on them, and fills the references of the hub,
// level selection and briefing that point at it.
using MenuPanelInstaller = void (*)(MenuContext&);

// The menu's panels beyond the hub, level selection and briefing, installed in this order
// after the briefing and before the hub's pop-ups (so the top-up panels draw over them).
std::span<const MenuPanelInstaller> MenuPanelInstallers();

}  // namespace scenes
