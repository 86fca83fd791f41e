#pragma once

#include <array>
#include <string>
#include <string_view>

#include "data/MissionScene.h"
#include "platform/engine/Component.h"

namespace missions {

// The objective texts of the 30 missions: the first objective of every mission is "Mission
// Complete", the second and third are the mission's own. The mission controller carries them
// in the mission scene and the briefing in the menu; the loading screen and the objective
// display read them from whichever is at hand.
class MissionTexts : public engine::Component {
public:
    static constexpr std::string_view kFirstObjective = "Mission Complete";

    std::array<std::string, data::kMissionCount> mission2_strs;
    std::array<std::string, data::kMissionCount> mission3_strs;

    // The second and third objective of mission n; empty for a number outside 1..30.
    std::string_view SecondObjective(int mission) const;
    std::string_view ThirdObjective(int mission) const;
};

// Whether n is a mission number, 1..30.
inline bool IsMission(int n) {
    return n >= 1 && n <= data::kMissionCount;
}

}  // namespace missions
