#pragma once

#include <memory>

namespace data {
class ContentSet;
}  // namespace data

namespace engine {
class World;
}  // namespace engine

namespace dev {

// Development scenes for looking at the game's hand-made models up close, as the mission
// scene's distances never allow: the enemy types side by side facing a player (who they
// spot, aim at and fire on after a moment), by day or by moonlight; and the carried guns laid
// out at their true size under a work light.
class ModelGallery {
public:
    static constexpr int kSoldiersByDay = 97;
    static constexpr int kSoldiersByNight = 96;
    static constexpr int kGuns = 95;

    // Registers the three scenes on the world, built from content.
    static void Register(engine::World& world, std::shared_ptr<const data::ContentSet> content);
};

}  // namespace dev
