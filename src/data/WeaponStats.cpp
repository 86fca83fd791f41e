#include "data/WeaponStats.h"

namespace data {

namespace {

// Rifle magazines hold 15 + 5 x level, sniper magazines as many rounds as the level.
constexpr std::array<int, 5> kRifleMagazine{20, 25, 30, 35, 40};
constexpr std::array<int, 5> kSniperMagazine{1, 2, 3, 4, 5};

constexpr std::array<WeaponStats, 10> kStats{{
    {"MP5", 1, {30, 40, 80, 100, 120}, {50, 60, 65, 70, 80}, kRifleMagazine},
    {"AK47", 2, {50, 80, 100, 150, 180}, {60, 70, 80, 90, 100}, kRifleMagazine},
    {"M4", 3, {120, 150, 180, 200, 220}, {65, 75, 90, 100, 110}, kRifleMagazine},
    {"C46", 4, {150, 180, 200, 230, 250}, {75, 85, 95, 110, 120}, kRifleMagazine},
    {"MK16", 5, {200, 210, 240, 260, 300}, {100, 110, 130, 140, 150}, kRifleMagazine},
    {"AS50", 6, {80, 100, 120, 130, 150}, {200, 250, 300, 320, 350}, kSniperMagazine},
    {"Sniper32A", 7, {100, 120, 150, 180, 200}, {200, 250, 300, 350, 400}, kSniperMagazine},
    {"KSR-29", 8, {130, 150, 200, 250, 300}, {200, 250, 300, 400, 500}, kSniperMagazine},
    {"Dragunov", 9, {250, 300, 350, 400, 450}, {350, 400, 450, 500, 600}, kSniperMagazine},
    {"MSR", 10, {200, 300, 400, 500, 600}, {450, 500, 600, 750, 800}, kSniperMagazine},
}};

template <class V>
std::optional<V> At(const std::array<V, 5>& row, int level) {
    if (level < 1 || level > WeaponStats::kLevels) return std::nullopt;
    return row[static_cast<std::size_t>(level - 1)];
}

}  // namespace

std::optional<int> WeaponStats::DamageAt(int level) const {
    return At(damage, level);
}
std::optional<float> WeaponStats::RangeAt(int level) const {
    return At(range, level);
}
std::optional<int> WeaponStats::MagazineAt(int level) const {
    return At(magazine, level);
}

const WeaponStats* WeaponStats::ForName(std::string_view objectName) {
    for (const WeaponStats& s : kStats)
        if (s.objectName == objectName) return &s;
    return nullptr;
}

const WeaponStats* WeaponStats::ForNumber(int weaponNumber) {
    if (weaponNumber < 1 || weaponNumber > static_cast<int>(kStats.size())) return nullptr;
    return &kStats[static_cast<std::size_t>(weaponNumber - 1)];
}

}  // namespace data
