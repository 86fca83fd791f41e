#pragma once

#include <array>
#include <optional>

namespace data {

// What each upgrade level gives one of the ten upgradable guns, from the gun's "upgrades" in
// weapons.json. Its weapon number (1..5 assault rifles, 6..10 sniper rifles) names the store
// keys of its damage, range and magazine levels; the workshop shows the same figures.
struct WeaponStats {
    static constexpr int kLevels = 5;

    int weaponNumber = 0;  // 0: a weapon without upgrades (the grenade)
    std::array<int, kLevels> damage{};
    std::array<float, kLevels> range{};
    std::array<int, kLevels> magazine{};

    // The figure for a level 1..5, or nothing for any other level (which leaves the gun's own
    // value standing), and nothing at all for a weapon without upgrades.
    std::optional<int> DamageAt(int level) const;
    std::optional<float> RangeAt(int level) const;
    std::optional<int> MagazineAt(int level) const;
};

}  // namespace data
