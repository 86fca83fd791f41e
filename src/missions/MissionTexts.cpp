/*
 * Returns views into the component's own strings, valid only while those stay unchanged; mission 1
 * reads index 0.
 */
#include "missions/MissionTexts.h"

namespace missions {

std::string_view MissionTexts::SecondObjective(int mission) const {
    return IsMission(mission) ? std::string_view(mission2_strs[mission - 1]) : std::string_view();
}

std::string_view MissionTexts::ThirdObjective(int mission) const {
    return IsMission(mission) ? std::string_view(mission3_strs[mission - 1]) : std::string_view();
}

}  // namespace missions
