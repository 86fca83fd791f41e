/*
 * Checks the shipped mission data as one loaded set: a mission's scene must name a block and a
 * barrel group found in its own area, the areas must split the missions evenly, and the rewards
 * must rise with the mission number. Both tests read the same content, which is loaded once and
 * which they do not change.
 */
#include <gtest/gtest.h>

#include <map>

#include "ShippedData.h"
#include "data/ContentSet.h"

using data::MapArea;

namespace {

const data::ContentSet& Shipped() {
    // The static loads the directory on the first call only, so the returned reference stays valid
    // for both tests.
    static const data::ContentSet set = data::ContentSet::Load(FS_DATA_DIR);
    return set;
}

}  // namespace

// Every mission switches on objects of its own area, and the areas share the missions
// evenly; mission 1 is the one the player cannot die in.
TEST(ShippedMissions, EveryMissionNamesObjectsOfItsOwnAreaAndEachAreaHostsTen) {
    const data::ContentSet& set = Shipped();
    // The loop dereferences Find(n) unchecked, so a short set has to stop the test here.
    ASSERT_EQ(set.missions().count(), data::kMissionCount);
    std::map<MapArea, int> perArea;
    for (int n = 1; n <= data::kMissionCount; ++n) {
        const data::MissionScene& scene = set.missions().Find(n)->scene;
        ++perArea[scene.area];
        const data::AreaMap& area = set.maps().Area(scene.area);
        EXPECT_NE(area.FindBlock(scene.block), nullptr) << "mission " << n;
        EXPECT_NE(area.FindBarrelGroup(scene.barrels), nullptr) << "mission " << n;
    }
    for (MapArea a : data::kMapAreas)
        EXPECT_EQ(perArea[a], 10) << data::AreaName(a);
    EXPECT_EQ(set.missions().Find(1)->scene.playerHitPoints, 9999);
    EXPECT_EQ(set.missions().Find(16)->scene.playerHitPoints, 650);
}

TEST(ShippedMissions, NumbersOutsideTheMissionsHaveNoRecordAndRewardsClimb) {
    const data::MissionSet& missions = Shipped().missions();
    for (int n : {-1, 0, 31, 1000})
        EXPECT_EQ(missions.Find(n), nullptr) << n;
    EXPECT_EQ(missions.Find(24)->reward.cash, 390);
    EXPECT_EQ(missions.Find(24)->reward.gold, 50);
    EXPECT_EQ(missions.Find(1)->reward.cash, 100);
    EXPECT_EQ(missions.Find(30)->reward.gold, 70);
    // Starts at 2 so that n - 1 is a mission.
    for (int n = 2; n <= missions.count(); ++n) {
        EXPECT_GT(missions.Find(n)->reward.cash, missions.Find(n - 1)->reward.cash) << n;
        EXPECT_GT(missions.Find(n)->reward.gold, missions.Find(n - 1)->reward.gold) << n;
    }
}
