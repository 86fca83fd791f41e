/*
 * Gives a new store its starting values, one independent step at a time. Each seeding step goes
 * through `RunOnce`, which tests the step's marker, writes the values and then sets the marker.
 * `OfferStartReward` stands apart: it tests the marker but leaves it for `CollectStartReward` to
 * set.
 */
#include "progress/Seeding.h"

#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace progress {

namespace {

// Runs seed when the marker is not done, then marks it done.
template <class Seed>
bool RunOnce(ProgressStore& store, std::string_view marker, Seed&& seed) {
    if (IsDone(store, marker)) return false;
    // The marker is written after the values, so a seed that throws leaves the step to be run
    // again.
    seed();
    store.SetInt(marker, key::kMarkerDone);
    return true;
}

}  // namespace

bool IsDone(const ProgressStore& store, std::string_view marker) {
    // An absent marker reads 0, which is not -1, so a fresh store counts as not done.
    return store.GetInt(marker) == key::kMarkerDone;
}

bool OfferStartReward(ProgressStore& store) {
    if (IsDone(store, key::kStartReward)) return false;
    // Repeated on every call until the reward is collected, so day 1 is put back to 1 each time.
    store.SetInt(key::Day(1), 1);
    return true;
}

bool CollectStartReward(ProgressStore& store) {
    return RunOnce(store, key::kStartReward, [&] {
        store.SetInt(key::kCash, 200);
        store.SetInt(key::kGold, 20);
        store.SetInt(key::kGernade, 5);
        store.SetInt(key::kHealth, 10);
        store.SetInt(key::kEnergy, 80);
    });
}

bool SeedSpin(ProgressStore& store) {
    // Sets the count rather than adding to it: this and `SeedWheelSpin`, with no spin used in
    // between, leave one spin, not two.
    return RunOnce(store, key::kSpinC, [&] { store.SetInt(key::kSpin, 1); });
}

bool SeedPrimaryWeapons(ProgressStore& store) {
    return RunOnce(store, key::kPri, [&] {
        for (int n = 1; n <= 3; ++n)
            store.SetInt(key::Level(n), 0);
        // Clears the six keys from "L1S1" to "L2S3".
        for (int mission = 1; mission <= 2; ++mission)
            for (int k = 1; k <= 3; ++k)
                store.SetInt(key::Star(mission, k), 0);
        store.SetInt(key::kPrimaryWeapon, 1);
        store.SetInt(key::Owned(1), 1);
        for (int rifle = 1; rifle <= 5; ++rifle) {
            store.SetInt(key::DamageLevel(rifle), 1);
            store.SetInt(key::MagazineLevel(rifle), 1);
            store.SetInt(key::RangeLevel(rifle), 1);
        }
    });
}

bool SeedSecondaryWeapons(ProgressStore& store) {
    return RunOnce(store, key::kSec, [&] {
        store.SetInt(key::kSecondaryWeapon, 6);
        store.SetInt(key::Owned(6), 1);
        // These are weapon numbers, not sniper numbers: 6..10 become the keys "S1D" to "S5D" and
        // their siblings.
        for (int sniper = 6; sniper <= 10; ++sniper) {
            store.SetInt(key::DamageLevel(sniper), 1);
            store.SetInt(key::MagazineLevel(sniper), 1);
            store.SetInt(key::RangeLevel(sniper), 1);
            store.SetInt(key::Burst(sniper), 1);
        }
    });
}

bool SeedMouseSensitivity(ProgressStore& store) {
    return RunOnce(store, key::kMouseSens, [&] { store.SetFloat(key::kMouseSensitivity, 0.8f); });
}

bool SeedWheelSpin(ProgressStore& store) {
    return RunOnce(store, key::kRoze, [&] { store.SetInt(key::kSpin, 1); });
}

bool SeedHealthKits(ProgressStore& store) {
    // Replaces the stock: the 10 kits set by `CollectStartReward` become 5 if this runs
    // afterwards.
    return RunOnce(store, key::kHea, [&] { store.SetInt(key::kHealth, 5); });
}

bool SeedGrenades(ProgressStore& store) {
    return RunOnce(store, key::kGre, [&] { store.SetInt(key::kGrenade, 10); });
}

}  // namespace progress
