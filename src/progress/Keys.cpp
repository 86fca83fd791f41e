/*
 * Builds the numbered keys of the store by joining fixed text and decimal digits. Numbers are not
 * range-checked, so callers keep to the ranges given in the header.
 */
#include "progress/Keys.h"

namespace progress::key {

namespace {

// "R<k><suffix>" for a rifle, "S<k><suffix>" for a sniper.
std::string UpgradeKey(int weapon, std::string_view suffix) {
    // Weapon 3 with suffix "D" gives "R3D"; weapon 7 is sniper 7 - 5 = 2 and gives "S2D".
    bool sniper = weapon > 5;
    std::string key(1, sniper ? 'S' : 'R');
    key += std::to_string(sniper ? weapon - 5 : weapon);
    key += suffix;
    return key;
}

}  // namespace

std::string Level(int n) {
    return "level" + std::to_string(n);
}

std::string Star(int mission, int k) {
    return "L" + std::to_string(mission) + "S" + std::to_string(k);
}

std::string Owned(int weapon) {
    return weapon > 5 ? "sniper" + std::to_string(weapon - 5) : "rifle" + std::to_string(weapon);
}

std::string DamageLevel(int weapon) {
    return UpgradeKey(weapon, "D");
}
std::string MagazineLevel(int weapon) {
    return UpgradeKey(weapon, "Bu");
}
std::string RangeLevel(int weapon) {
    return UpgradeKey(weapon, "R");
}
std::string Burst(int weapon) {
    return UpgradeKey(weapon, "B");
}

std::string Day(int d) {
    return "day" + std::to_string(d);
}

}  // namespace progress::key
