#pragma once

#include <memory>

#include "platform/engine/World.h"
#include "platform/engine/prefs/Preferences.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"
#include "progress/Seeding.h"
#include "scenes/GameScenes.h"
#include "scenes/GameSystems.h"

namespace bench_support {

// The shipped data, loaded once for the whole benchmark binary.
inline std::shared_ptr<const scenes::SceneData> ShippedData() {
    static const auto data = scenes::SceneData::Load(FS_DATA_DIR);
    return data;
}

// Gives a world what the program's has for a mission (an in-memory store, the UI, the touch
// controls and the game's scenes), with the tap-to-start hint already seen, a new player's
// weapons seeded as the hub seeds them, and the given mission stored; loading the mission scene
// is left to the benchmark.
inline void PrepareMissionWorld(engine::World& world, int mission) {
    world.AddSystem<engine::Preferences>(world);
    scenes::GameSystems systems;
    systems.data = ShippedData();
    scenes::InstallGameSystems(world, std::move(systems));
    progress::ProgressStore store(world);
    store.SetInt(progress::key::kTutorialOnce, 1);
    store.SetInt(progress::key::kLevelCount, mission);
    progress::SeedPrimaryWeapons(store);
    progress::SeedSecondaryWeapons(store);
    progress::SeedMouseSensitivity(store);
}

}  // namespace bench_support
