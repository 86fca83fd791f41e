#pragma once

#include <optional>

namespace data {

// What a won mission pays, first win or replay alike.
struct MissionReward {
    int cash;
    int gold;
};

// The reward of mission n, or nothing for a number outside 1..kMissionCount (such a mission
// grants nothing).
std::optional<MissionReward> RewardOfMission(int mission);

}  // namespace data
