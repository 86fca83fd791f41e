#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/DataFile.h"
#include "data/MissionScene.h"
#include "platform/engine/Math.h"

namespace data {

// One enemy of a mission's group: the post of the mission's map area it stands at, and its
// type, one of the types of enemies.json (which gives each type its weapon, accuracy and
// damage).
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

// One mission as its record in missions.json describes it. The enemy count is the size of
// the group: there is no second number to disagree with it.
struct Mission {
    MissionScene scene;
    MissionReward reward;
    float enemyHitPoints = 100.0f;
    PlayerPlacement start;
    std::vector<EnemySpawn> enemies;
    FinalShotObject finalShot;
    // The second and third objective lines (the first is the same for every mission).
    std::string objective2, objective3;
    int headShotsForStarTwo = 0;
    int healthPercentForStarThree = 50;
    // The record had a problem; the game refuses this mission.
    bool faulty = false;
};

// The missions of missions.json, one record each, mission n the n-th. Loading never fails:
// wrong values are reported and replaced by safe ones, and a record with a problem is flagged
// so that its mission alone is refused.
struct MissionSet {
    // The longest objective text that fits an objective line of the interface.
    static constexpr std::size_t kMaxObjectiveLength = 60;

    std::vector<Mission> missions;
    bool faulty = false;  // the file itself: unreadable, or not a list of missions

    int count() const { return static_cast<int>(missions.size()); }
    // Mission n, or nullptr for a number the file does not hold.
    const Mission* Find(int n) const;

    // One value of every mission as the mission scene's per-mission arrays hold them, entry
    // n-1 for mission n; a mission the file does not hold keeps T's default.
    template <class T, class Get>
    std::array<T, kMissionCount> PerMission(Get get) const {
        std::array<T, kMissionCount> out{};
        for (std::size_t i = 0; i < out.size() && i < missions.size(); ++i)
            out[i] = get(missions[i]);
        return out;
    }

    static MissionSet Load(DataFile& file);
};

}  // namespace data
