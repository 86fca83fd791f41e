#pragma once

#include <memory>
#include <string>

#include "data/ContentSet.h"
#include "data/ScreenSet.h"

namespace engine {
class World;
}

namespace scenes {

// Everything the scenes are built from: the checked content of every data file.
struct SceneData {
    data::ContentSet content;
    // The screens of both scenes (data/screens/*.json).
    data::ScreenSet screens{};

    // Reads dataDir/maps.json, missions.json, enemies.json, weapons.json, hitzones.json and the
    // screens in dataDir/screens.
    static std::shared_ptr<const SceneData> Load(const std::string& dataDir);
    // Every problem found in the files, one a line; empty when all is well.
    std::string Problems() const;
};

// The game's two scenes, built from the checked content: 0 the menu, 1 the mission scene
// (one scene for every mission, configured by its controller from the stored mission number).
// The content is shared by every later load of either scene.
class GameScenes {
public:
    static constexpr int kMenu = 0;
    static constexpr int kMission = 1;

    static void Register(engine::World& world, std::shared_ptr<const SceneData> data);
    static void BuildMenu(engine::World& world, const SceneData& data);
    // The mission scene for the stored mission, or, for a mission the checker refused, a
    // screen that says so and leads back to the menu.
    static void BuildMission(engine::World& world, const SceneData& data);
};

}  // namespace scenes
