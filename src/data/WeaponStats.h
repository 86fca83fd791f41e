#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace data {

// The ten upgradable guns and what each upgrade level gives them. A gun's object name fixes
// its weapon number (1..5 assault rifles, 6..10 sniper rifles), and that number the store keys
// of its damage, range and magazine levels. The workshop shows the same figures.
struct WeaponStats {
    std::string_view objectName;
    int weaponNumber = 0;
    std::array<int, 5> damage{};
    std::array<float, 5> range{};
    std::array<int, 5> magazine{};

    static constexpr int kLevels = 5;
    // The figure for a level 1..5, or nothing for any other level (which leaves the gun's own
    // value standing).
    std::optional<int> DamageAt(int level) const;
    std::optional<float> RangeAt(int level) const;
    std::optional<int> MagazineAt(int level) const;

    // The stats of a gun by its object name, or nullptr for any other name (the grenade).
    static const WeaponStats* ForName(std::string_view objectName);
    // The stats of weapon number 1..10, or nullptr.
    static const WeaponStats* ForNumber(int weaponNumber);
};

}  // namespace data
