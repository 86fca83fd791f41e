/*
 * Copies the mission number from the controller once at start, then switches on that mission's
 * enemy group and the barrel group its data names.
 */
#include "missions/EnemiesSpawn.h"

#include <utility>

#include "missions/GameController.h"
#include "platform/engine/World.h"

namespace missions {

void EnemiesSpawn::Start() {
    totalSpawned = 0;
    onceHeli = true;
    onceHeli1 = true;
    if (gameController) levelNumber = gameController->levelNumber;
    // Missions count from 1 and the arrays from 0, so mission 1 reads slot 0; a number that is no
    // mission must stop here, before indexing.
    if (!IsMission(levelNumber)) return;
    const std::string& barrels = levelBarrels[static_cast<std::size_t>(levelNumber - 1)];
    if (engine::GameObject* group = spawnLevels[levelNumber - 1].Get()) group->SetActive(true);
    const std::pair<std::string_view, ObjectRef> groups[] = {
        {"barrelsC1", barrelsC1},     {"barrelsC2_1", barrelsC2_1}, {"barrelsC2_2", barrelsC2_2},
        {"barrelsC2_3", barrelsC2_3}, {"barrel3_1", barrel3_1},     {"barrel3_2", barrel3_2},
        {"barrel3_3", barrel3_3},     {"barrel3_4", barrel3_4},     {"barrel3_5", barrel3_5},
    };
    for (const auto& [name, group] : groups)
        if (name == barrels && group) group->SetActive(true);
}

}  // namespace missions
