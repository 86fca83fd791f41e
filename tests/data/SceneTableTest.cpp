#include <gtest/gtest.h>

#include <map>

#include "data/RewardTable.h"
#include "data/SceneTable.h"

using data::MapArea;

// The scene table's names must agree with the lists of blocks and barrel groups the checker
// holds the data to: a misspelt name here would refuse missions for a fault in no data file.
TEST(SceneTable, EveryMissionNamesObjectsOfItsOwnAreaAndEachAreaHostsTen) {
    std::map<MapArea, int> perArea;
    for (int n = 1; n <= data::kMissionCount; ++n) {
        auto scene = data::SceneOfMission(n);
        ASSERT_TRUE(scene) << n;
        ++perArea[scene->area];
        auto areaOf = [](const auto& list, std::string_view name) {
            for (const auto& o : list)
                if (o.name == name) return std::optional<MapArea>(o.area);
            return std::optional<MapArea>();
        };
        EXPECT_EQ(areaOf(data::kBlocks, scene->block), scene->area) << "mission " << n;
        EXPECT_EQ(areaOf(data::kBarrelGroups, scene->barrels), scene->area) << "mission " << n;
    }
    for (MapArea a : data::kMapAreas)
        EXPECT_EQ(perArea[a], 10) << data::AreaName(a);
    EXPECT_EQ(data::SceneOfMission(1)->playerHitPoints, 9999);
    EXPECT_EQ(data::SceneOfMission(16)->playerHitPoints, 650);
}

TEST(SceneTable, NumbersOutsideTheMissionsHaveNoSceneAndNoReward) {
    for (int n : {-1, 0, 31, 1000}) {
        EXPECT_FALSE(data::SceneOfMission(n)) << n;
        EXPECT_FALSE(data::RewardOfMission(n)) << n;
    }
    ASSERT_TRUE(data::RewardOfMission(24));
    EXPECT_EQ(data::RewardOfMission(24)->cash, 390);
    EXPECT_EQ(data::RewardOfMission(24)->gold, 50);
    EXPECT_EQ(data::RewardOfMission(1)->cash, 100);
    EXPECT_EQ(data::RewardOfMission(30)->gold, 70);
}
