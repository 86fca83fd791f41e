/*
 * Looks up upgrade figures by level, with one shared template guarding the three rows.
 */
#include "data/WeaponStats.h"

namespace data {

namespace {

template <class V>
std::optional<V> At(const WeaponStats& stats, const std::array<V, WeaponStats::kLevels>& row,
                    int level) {
    // Levels count from 1 and the arrays from 0: level 5 reads row[4], while 0 and 6 give nothing.
    if (stats.weaponNumber == 0 || level < 1 || level > WeaponStats::kLevels) return std::nullopt;
    return row[static_cast<std::size_t>(level - 1)];
}

}  // namespace

std::optional<int> WeaponStats::DamageAt(int level) const {
    return At(*this, damage, level);
}
std::optional<float> WeaponStats::RangeAt(int level) const {
    return At(*this, range, level);
}
std::optional<int> WeaponStats::MagazineAt(int level) const {
    return At(*this, magazine, level);
}

}  // namespace data
