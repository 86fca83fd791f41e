#include "data/RewardTable.h"

#include <array>

#include "data/SceneTable.h"

namespace data {

namespace {

// Cash climbs fastest over the first five missions, then by 10 a mission, with a larger step
// for the last two; gold climbs by about 2 a mission and jumps for the final one.
constexpr std::array<MissionReward, kMissionCount> kRewards = {{
    {100, 5},  {120, 7},  {150, 10}, {170, 12}, {200, 14},  // 1-5
    {210, 16}, {220, 18}, {230, 20}, {240, 21}, {250, 22},  // 6-10
    {260, 24}, {270, 26}, {280, 28}, {290, 30}, {300, 32},  // 11-15
    {310, 34}, {320, 36}, {330, 38}, {340, 40}, {350, 42},  // 16-20
    {360, 44}, {370, 46}, {380, 48}, {390, 50}, {400, 52},  // 21-25
    {410, 54}, {420, 56}, {430, 58}, {450, 60}, {500, 70},  // 26-30
}};

}  // namespace

std::optional<MissionReward> RewardOfMission(int mission) {
    if (mission < 1 || mission > kMissionCount) return std::nullopt;
    return kRewards[static_cast<std::size_t>(mission - 1)];
}

}  // namespace data
