#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/DataFile.h"
#include "data/SceneTable.h"
#include "platform/engine/Math.h"

namespace data {

// One enemy of a mission's group: the post of the mission's map area it stands at, and its
// type, one of the names the file lists under "enemyTypes" (the enemy kit gives each type its
// weapon, accuracy and damage).
struct EnemySpawn {
    std::string post;
    std::string type;
};

// Where the player starts: a named start of the mission's map area, or an explicit position
// and facing (start empty). Once the content has been checked, position and yaw hold the
// place either way.
struct PlayerPlacement {
    std::string start;
    engine::Vec3 position{0.0f};
    float yaw = 0.0f;
};

// The final-shot object, switched on when one enemy is left: a banner across the screen and
// a marker that hangs markerHeight metres above the last living enemy, so the player knows the
// next hit on it is the slow-motion final shot.
struct FinalShotObject {
    std::string banner;
    engine::Vec4 markerColour{1.0f, 0.25f, 0.1f, 1.0f};
    float markerHeight = 2.4f;
};

// The per-mission data of the mission scene as read from missions.json, entry n-1 for
// mission n. Loading never fails: wrong values are reported and replaced by safe ones, and a
// mission whose entries had a problem is flagged so that it is refused.
struct MissionSet {
    // The longest objective text that fits an objective line of the interface.
    static constexpr std::size_t kMaxObjectiveLength = 60;

    std::vector<std::string> enemyTypes;
    std::array<int, kMissionCount> Levels_TotalEnemies{};
    std::array<std::vector<EnemySpawn>, kMissionCount> spawnLevels;
    std::array<PlayerPlacement, kMissionCount> PlayerPositions;
    std::array<FinalShotObject, kMissionCount> FinalSniper_Triggers;
    std::array<std::string, kMissionCount> mission2_strs;
    std::array<std::string, kMissionCount> mission3_strs;
    std::array<int, kMissionCount> HeadShots_ForStar_Two{};
    std::array<int, kMissionCount> Health_Ps_ForStar_Three{};
    // Enemy health indexed by the mission number itself, 1..30, as the enemies index it;
    // element 0 repeats mission 1's value so that a stray 0 still gives a sound enemy.
    std::array<float, kMissionCount + 1> level_hitPoints{};

    // Every array holds the mission's entry (false past the end of a short array).
    std::array<bool, kMissionCount> complete{};
    std::array<bool, kMissionCount> missionFaulty{};
    bool faulty = false;  // the file itself, an array's length, the enemy types

    static MissionSet Load(DataFile& file);
};

}  // namespace data
