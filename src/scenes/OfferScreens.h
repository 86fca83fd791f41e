#pragma once

namespace scenes {

struct MenuContext;

// The free offers of the menu (data/screens/offers.json): the ad script, the object the hub
// knows as rewardedScene with its RewardedVid and the two reward timers, and the offer and
// award panels on a canvas of their own above the menu's, since they open from inside the
// menu's top-up panels.
void InstallOffers(MenuContext& context);

}  // namespace scenes
