/*
 * Ties the shared reward cooldown to the videos' allowance key.
 */
#include "ads/VideoTime.h"

#include "progress/Keys.h"

namespace ads {

VideoTime::VideoTime() : RewardTimer(progress::key::kVideoAllow) {}

}  // namespace ads
