#pragma once

#include "ads/RewardTimer.h"

namespace ads {

// The cooldown of the free reward (StaticAllow).
class StaticTime : public RewardTimer {
public:
    StaticTime();
};

}  // namespace ads
