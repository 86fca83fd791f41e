#pragma once

namespace scenes {

struct MenuContext;

// The daily bonus's calendar and reward pop-up (data/screens/daily.json), with the bonus on the
// hub's object and its button in the hub's daily slot; and the energy refill's countdown under
// the hub's energy count (data/screens/energy.json), with the refill timer running on the hub.
void InstallDailyBonus(MenuContext& context);
void InstallEnergyTimer(MenuContext& context);

}  // namespace scenes
