#pragma once

#include <array>
#include <string>

#include "data/MissionScene.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"

namespace missions {

class GameController;

// The enemy spawner of the mission scene. The controller switches it on at the end of its
// set-up frame; it then switches on the mission's enemy group (whose kit spawner builds the
// enemies) and the mission's barrel group.
class EnemiesSpawn : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    // The scene calls this field `_GameController`; a leading underscore and a capital are
    // reserved in C++.
    engine::Ref<GameController> gameController;
    int levelNumber = 0;
    ObjectRef barrelsC1, barrelsC2_1, barrelsC2_2, barrelsC2_3;
    ObjectRef barrel3_1, barrel3_2, barrel3_3, barrel3_4, barrel3_5;
    std::array<ObjectRef, data::kMissionCount> spawnLevels;
    // The barrel group each mission switches on, by object name, from the mission data.
    std::array<std::string, data::kMissionCount> levelBarrels;
    int totalSpawned = 0;
    bool onceHeli = true;
    bool onceHeli1 = true;

    void Start() override;
};

}  // namespace missions
