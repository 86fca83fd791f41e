#pragma once

#include <memory>

#include "content/ContentSet.h"

namespace engine {
class World;
}

namespace content {

// The game's two scenes, built from the checked content: 0 the menu, 1 the mission scene
// (one scene for every mission, configured by its controller from the stored mission number).
// The content is shared by every later load of either scene.
class GameScenes {
public:
    static constexpr int kMenu = 0;
    static constexpr int kMission = 1;

    static void Register(engine::World& world, std::shared_ptr<const ContentSet> content);
    static void BuildMenu(engine::World& world, const ContentSet& content);
    // The mission scene for the stored mission, or, for a mission the checker refused, a
    // screen that says so and leads back to the menu.
    static void BuildMission(engine::World& world, const ContentSet& content);
};

}  // namespace content
