/*
 * Pins the exact spelling of the stored keys that the progress code builds from level, star, day
 * and weapon numbers. A changed spelling would no longer find values saved under the old one.
 */
#include <gtest/gtest.h>

#include <set>

#include "progress/Keys.h"

namespace {

using namespace progress;

TEST(Keys, FamiliesSpellTheirKeys) {
    // Weapons 1 to 5 are rifles and 6 to 10 snipers, counted again from 1: weapon 8 is sniper 8 -
    // 5 = 3, so its damage key is S3D.
    const std::pair<std::string, std::string> cases[] = {
        {key::Level(1), "level1"},
        {key::Level(29), "level29"},
        {key::Star(1, 1), "L1S1"},
        {key::Star(30, 3), "L30S3"},
        {key::Star(12, 2), "L12S2"},
        {key::Day(1), "day1"},
        {key::Day(7), "day7"},
        {key::Owned(1), "rifle1"},
        {key::Owned(5), "rifle5"},
        {key::Owned(6), "sniper1"},
        {key::Owned(10), "sniper5"},
        {key::DamageLevel(3), "R3D"},
        {key::MagazineLevel(3), "R3Bu"},
        {key::RangeLevel(3), "R3R"},
        {key::Burst(3), "R3B"},
        {key::DamageLevel(8), "S3D"},
        {key::MagazineLevel(10), "S5Bu"},
        {key::RangeLevel(6), "S1R"},
        {key::Burst(6), "S1B"},
    };
    for (const auto& [made, expected] : cases)
        EXPECT_EQ(made, expected);
}

TEST(Keys, TheUpgradeFamiliesGiveExactlyTheFortyUpgradeKeys) {
    const std::set<std::string> expected = {
        "R1D", "R1Bu", "R1R", "R1B",  "R2D", "R2Bu", "R2R", "R2B",  "R3D", "R3Bu",
        "R3R", "R3B",  "R4D", "R4Bu", "R4R", "R4B",  "R5D", "R5Bu", "R5R", "R5B",
        "S1D", "S1Bu", "S1R", "S1B",  "S2D", "S2Bu", "S2R", "S2B",  "S3D", "S3Bu",
        "S3R", "S3B",  "S4D", "S4Bu", "S4R", "S4B",  "S5D", "S5Bu", "S5R", "S5B"};
    // Ten weapons with four keys each give 40. A set drops duplicates, so two weapons sharing a
    // key would leave it short and fail the comparison.
    std::set<std::string> made;
    for (int weapon = 1; weapon <= 10; ++weapon)
        for (const auto& k : {key::DamageLevel(weapon), key::MagazineLevel(weapon),
                              key::RangeLevel(weapon), key::Burst(weapon)})
            made.insert(k);
    EXPECT_EQ(made, expected);
}

}  // namespace
