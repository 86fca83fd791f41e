#pragma once

#include "ads/RewardTimer.h"

namespace ads {

// The cooldown of the currency videos (VideoAllow).
class VideoTime : public RewardTimer {
public:
    VideoTime();
};

}  // namespace ads
