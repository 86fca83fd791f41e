#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace autoplay {

// The missions an autoplay run plays, written as a player would list them: single numbers and
// ranges separated by commas, "1-30", "3", "1-5,9,12-14". Each number is a mission 1..30; a
// range runs upwards; the order given is the order played, and a mission named twice is played
// twice (a replay is a fair thing to measure).
struct MissionListParse {
    std::vector<int> missions;
    std::string error;  // empty on success; else what is wrong, quoting the bad part
};

MissionListParse ParseMissionList(std::string_view text);

}  // namespace autoplay
