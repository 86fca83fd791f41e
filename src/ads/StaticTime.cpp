/*
 * Ties the shared reward cooldown to the free reward's allowance key.
 */
#include "ads/StaticTime.h"

#include "progress/Keys.h"

namespace ads {

StaticTime::StaticTime() : RewardTimer(progress::key::kStaticAllow) {}

}  // namespace ads
