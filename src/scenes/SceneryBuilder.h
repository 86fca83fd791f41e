#pragma once

#include <string_view>

namespace engine {
class World;
}

namespace scenes {

struct SceneData;

// The mission scene's moving and passing scenery, on top of the map: the helicopter circling
// over the mission's enemies (rotors turning, its rotor loop muted under the pause), the
// objective marker over them that goes when the final shot is fired, the first mission's hint
// arrows towards the first enemy, and the scene-wide frame and pointer behaviours. Also the
// debris template that exploding barrels throw.
class SceneryBuilder {
public:
    static constexpr std::string_view kDebrisTemplate = "Debris/BarrelDebris";
    // Pieces of debris one barrel throws.
    static constexpr int kDebrisPieces = 4;

    static void RegisterTemplates(engine::World& world);
    static void BuildMission(engine::World& world, const SceneData& data, int mission);
};

}  // namespace scenes
