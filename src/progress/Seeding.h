#pragma once

#include <string_view>

namespace progress {

class ProgressStore;

// The first-run seeding. There is no first-run flag: each step has its own marker key, tested
// every time its screen starts, and writes -1 to it once done, so a store that lost a single
// marker re-runs that step alone. Each function runs its step only when the marker is not -1
// and says whether it did.
//
// The hub calls OfferStartReward, then (after the daily check) SeedSpin, SeedPrimaryWeapons,
// SeedSecondaryWeapons and SeedMouseSensitivity; the spin wheel calls SeedWheelSpin; the
// mission set-up calls SeedHealthKits and then SeedGrenades.

// Whether the step of this marker has run.
bool IsDone(const ProgressStore& store, std::string_view marker);

// `startReward`: while the welcome reward has not been collected, day 1 of the bonus is made
// ready; true means the welcome reward is to be shown.
bool OfferStartReward(ProgressStore& store);
// The welcome reward's collect button: cash 200, gold 20, grenades 5, health kits 10, energy
// 80 (set, not added), then the marker. Does nothing once collected.
bool CollectStartReward(ProgressStore& store);
// `spinC`: one free spin.
bool SeedSpin(ProgressStore& store);
// `pri`: missions 1..3 locked and their stars unearned, rifle 1 owned and equipped, every
// rifle's damage, magazine and range at level 1.
bool SeedPrimaryWeapons(ProgressStore& store);
// `sec`: sniper 1 owned and equipped, every sniper's damage, magazine, range and burst at 1.
bool SeedSecondaryWeapons(ProgressStore& store);
// `MouseSens`: look sensitivity 0.8.
bool SeedMouseSensitivity(ProgressStore& store);
// `roze`: one free spin, when the spin wheel first opens.
bool SeedWheelSpin(ProgressStore& store);
// `hea`: the first mission ever starts with 5 health kits, whatever the stock was.
bool SeedHealthKits(ProgressStore& store);
// `gre`: writes 10 under `grenade`, a key nothing reads. The grenade weapon takes its stock
// from `gernade`, which this step leaves alone.
bool SeedGrenades(ProgressStore& store);

}  // namespace progress
