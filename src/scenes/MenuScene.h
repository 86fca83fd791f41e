#pragma once

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace scenes {

struct SceneData;

// Scene 0, the menu: the hub with, as panels of the same scene, level selection, the mission
// briefing, the hub's pop-ups (settings, credits, quit, top-ups, the energy exchange, the
// welcome reward, the rating prompt), the panels other screens install (store, workshop, spin
// wheel, daily bonus, offers) and the loading screen in front of the mission. Every screen is
// laid out in data/screens; this wires the screens' widgets to the menu's components.
class MenuScene {
public:
    // The screen files the menu is built from, in drawing order.
    static const std::vector<std::string>& ScreenNames();

    static void Build(engine::World& world, const SceneData& data);
    // Every problem building the menu found: screen files missing or wrong, handlers that are
    // not there, widgets the menu needs that a file lacks. Empty when all is well; also
    // written to the log as the scene is built.
    static std::vector<std::string> Problems(engine::World& world);
};

}  // namespace scenes
