/*
 * Tests the steps that write a player's first values: weapons, upgrades, spins, health kits,
 * grenades, mouse sensitivity and the welcome reward. Apart from the reward, which has its own
 * key, a seeding step is guarded by a marker key. It writes its values while the marker isn't
 * done, sets the marker, and from then on leaves the store alone. The tests run a step, change
 * what it wrote, and run it again, so that a second write would show.
 */
#include "progress/Seeding.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "TempDir.h"
#include "TestWorld.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace {

using namespace progress;
using testing_support::TempDir;
using testing_support::TestWorld;

// The hub's seeding steps, in the hub's order.
void HubStart(ProgressStore& store) {
    // This only offers the reward. Nothing is paid until CollectStartReward is called.
    OfferStartReward(store);
    SeedSpin(store);
    SeedPrimaryWeapons(store);
    SeedSecondaryWeapons(store);
    SeedMouseSensitivity(store);
}

// What the primary and secondary seeding write, and which values they hold.
std::vector<std::pair<std::string, int>> WeaponSeeds() {
    // Comes to 48 keys: 3 levels, 6 stars, 4 for the chosen and owned weapons, 30 upgrades and 5
    // bursts. The key count checked in the first test depends on this list being complete.
    std::vector<std::pair<std::string, int>> seeds;
    for (int n = 1; n <= 3; ++n)
        seeds.emplace_back(key::Level(n), 0);
    for (int mission = 1; mission <= 2; ++mission)
        for (int k = 1; k <= 3; ++k)
            seeds.emplace_back(key::Star(mission, k), 0);
    seeds.emplace_back(key::kPrimaryWeapon, 1);
    seeds.emplace_back(key::Owned(1), 1);
    seeds.emplace_back(key::kSecondaryWeapon, 6);
    seeds.emplace_back(key::Owned(6), 1);
    for (int weapon = 1; weapon <= 10; ++weapon) {
        seeds.emplace_back(key::DamageLevel(weapon), 1);
        seeds.emplace_back(key::MagazineLevel(weapon), 1);
        seeds.emplace_back(key::RangeLevel(weapon), 1);
        // Only weapons 6 to 10 get a burst value; the first test checks that Burst(1) stays
        // absent.
        if (weapon > 5) seeds.emplace_back(key::Burst(weapon), 1);
    }
    return seeds;
}

TEST(Seeding, ABrandNewStoreAfterTheFirstHubStart) {
    TestWorld world;
    ProgressStore store(world);
    HubStart(store);

    for (const auto& [k, value] : WeaponSeeds()) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(store.HasKey(k));
        EXPECT_EQ(store.GetInt(k), value);
    }
    EXPECT_EQ(store.GetInt(key::Day(1)), 1);
    EXPECT_EQ(store.GetInt(key::kSpin), 1);
    EXPECT_EQ(store.GetFloat(key::kMouseSensitivity), 0.8f);
    for (auto marker : {key::kSpinC, key::kPri, key::kSec, key::kMouseSens})
        EXPECT_EQ(store.GetInt(marker), key::kMarkerDone) << marker;
    // The welcome reward is still to be collected; nothing else was written.
    for (auto k :
         {key::kStartReward, key::kCash, key::kGold, key::kEnergy, key::kGernade, key::kHealth})
        EXPECT_FALSE(store.HasKey(k)) << k;
    // These lie just past the seeded ranges, such as level 4 after levels 1 to 3, or belong to
    // steps the hub doesn't run. The constants are wrapped in std::string because the elements of
    // a braced list in a loop must share one type.
    for (const std::string& k :
         {key::Level(4), key::Star(3, 1), key::Owned(2), key::Owned(7), key::Burst(1),
          std::string(key::kRoze), std::string(key::kHea), std::string(key::kGre)})
        EXPECT_FALSE(store.HasKey(k)) << k;
    const int markers = 4, others = 3;  // day1, spin, MouseSensitivity
    // 48 weapon seeds, 4 markers and 3 others make 55, so a key written beyond those checked above
    // would fail here.
    EXPECT_EQ(world.store()->keyCount(), static_cast<int>(WeaponSeeds().size()) + markers + others);

    // The next hub start finds every marker done and changes nothing.
    world.StepFrames(1);
    // The frame before this call has already committed the first start's writes, so anything
    // pending afterwards would come from this one.
    HubStart(store);
    EXPECT_EQ(world.store()->pendingCount(), 0);
}

TEST(Seeding, AStoreThatLostOnlyPriRerunsThePrimarySeedingAlone) {
    TempDir dir;
    const auto file = dir / "progress.db";
    {
        // No frame is stepped in this block, so the changes reach the file when the world ends.
        // That also closes the store before the file is edited directly.
        TestWorld world({.storeFile = file});
        ProgressStore store(world);
        HubStart(store);
        CollectStartReward(store);
        // Some play: missions won, stars, upgrades, a purchase, the free spin used.
        store.SetInt(key::Level(1), 1);
        store.SetInt(key::Level(2), 1);
        store.SetInt(key::Star(1, 1), 1);
        store.SetInt(key::Star(2, 3), 1);
        // Most of these values differ from the seeded ones, so the checks below can tell a reset
        // from a value left alone.
        store.SetInt(key::DamageLevel(1), 3);
        store.SetInt(key::RangeLevel(4), 2);
        store.SetInt(key::DamageLevel(7), 4);
        store.SetInt(key::Burst(1), 1);
        store.SetInt(key::Owned(3), 1);
        store.SetInt(key::kPrimaryWeapon, 3);
        store.SetInt(key::kCash, 500);
        store.SetInt(key::kSpin, 0);
        store.SetFloat(key::kMouseSensitivity, 1.5f);
    }
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "DELETE FROM preferences WHERE key = ?1", -1, &s, nullptr);
        // The length -1 makes SQLite read up to the terminating null, and SQLITE_STATIC is right
        // because a literal outlives the statement.
        sqlite3_bind_text(s, 1, "pri", -1, SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(s), SQLITE_DONE);
        sqlite3_finalize(s);
        // A DELETE that matches nothing also ends with SQLITE_DONE. Only the change count proves
        // that the marker was there and is now gone.
        ASSERT_EQ(sqlite3_changes(db), 1);
        sqlite3_close(db);
    }
    TestWorld world({.storeFile = file});
    ASSERT_TRUE(world.messages().empty());
    ProgressStore store(world);
    HubStart(store);

    EXPECT_EQ(store.GetInt(key::kPri), key::kMarkerDone);
    // The primary seeding covers mission progress too, so losing its marker sets the levels and
    // stars that were won back to 0.
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(store.GetInt(key::Level(n)), 0);
    for (int mission = 1; mission <= 2; ++mission)
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(store.GetInt(key::Star(mission, k)), 0);
    // Only the rifles' upgrades are reset, as when the damage level of weapon 1 goes from 3 back
    // to 1.
    for (int rifle = 1; rifle <= 5; ++rifle) {
        EXPECT_EQ(store.GetInt(key::DamageLevel(rifle)), 1);
        EXPECT_EQ(store.GetInt(key::MagazineLevel(rifle)), 1);
        EXPECT_EQ(store.GetInt(key::RangeLevel(rifle)), 1);
    }
    EXPECT_EQ(store.GetInt(key::kPrimaryWeapon), 1);
    EXPECT_EQ(store.GetInt(key::Owned(1)), 1);
    // Everything else stays as it was.
    EXPECT_EQ(store.GetInt(key::Burst(1)), 1);
    // The bought rifle stays owned, although the primary choice went back from 3 to 1.
    EXPECT_EQ(store.GetInt(key::Owned(3)), 1);
    // Weapon 7 belongs to the secondary seeding, whose marker was kept, so its upgrade survives.
    EXPECT_EQ(store.GetInt(key::DamageLevel(7)), 4);
    EXPECT_EQ(store.GetInt(key::kCash), 500);
    EXPECT_EQ(store.GetInt(key::kSpin), 0);
    EXPECT_EQ(store.GetFloat(key::kMouseSensitivity), 1.5f);
    EXPECT_EQ(store.GetInt(key::kSecondaryWeapon), 6);
}

TEST(Seeding, TheWelcomeRewardIsOfferedUntilCollectedAndPaidOnce) {
    TestWorld world;
    ProgressStore store(world);
    EXPECT_TRUE(OfferStartReward(store));
    EXPECT_EQ(store.GetInt(key::Day(1)), 1);
    EXPECT_FALSE(store.HasKey(key::kCash));

    EXPECT_TRUE(CollectStartReward(store));
    const std::pair<std::string_view, int> paid[] = {{key::kCash, 200},  {key::kGold, 20},
                                                     {key::kGernade, 5}, {key::kHealth, 10},
                                                     {key::kEnergy, 80}, {key::kStartReward, -1}};
    for (const auto& [k, value] : paid)
        EXPECT_EQ(store.GetInt(k), value) << k;

    // Both values are moved away from what the reward writes, so paying or offering it again would
    // show.
    store.SetInt(key::kCash, 50);
    store.SetInt(key::Day(1), -1);
    EXPECT_FALSE(CollectStartReward(store));
    EXPECT_FALSE(OfferStartReward(store));
    EXPECT_EQ(store.GetInt(key::kCash), 50);
    EXPECT_EQ(store.GetInt(key::Day(1)), -1);
}

TEST(Seeding, TheFirstMissionEverStartsWithFiveHealthKitsWhateverTheStock) {
    // The stock is set and not added to: 0 and 3 go up to 5, while 10 and 250 come down to it.
    for (int stock : {0, 10, 3, 250}) {
        SCOPED_TRACE(stock);
        TestWorld world;
        ProgressStore store(world);
        store.SetInt(key::kHealth, stock);
        EXPECT_TRUE(SeedHealthKits(store));
        EXPECT_EQ(store.GetInt(key::kHealth), 5);
        // Later missions leave the stock alone.
        store.SetInt(key::kHealth, stock);
        EXPECT_FALSE(SeedHealthKits(store));
        EXPECT_EQ(store.GetInt(key::kHealth), stock);
    }
}

TEST(Seeding, TheGrenadeMarkerWritesItsUnreadKeyAndLeavesTheStockAlone) {
    TestWorld world;
    ProgressStore store(world);
    // kGernade holds the stock and kGrenade is a different key, despite the similar names. The
    // step writes 10 to the second and must not touch the first.
    store.SetInt(key::kGernade, 5);
    EXPECT_TRUE(SeedGrenades(store));
    EXPECT_EQ(store.GetInt(key::kGrenade), 10);
    EXPECT_EQ(store.GetInt(key::kGre), key::kMarkerDone);
    EXPECT_EQ(store.GetInt(key::kGernade), 5);
    // Cleared so that a second run would be seen writing 10 again.
    store.SetInt(key::kGrenade, 0);
    EXPECT_FALSE(SeedGrenades(store));
    EXPECT_EQ(store.GetInt(key::kGrenade), 0);
}

TEST(Seeding, EachFreeSpinMarkerGivesOneSpinOnce) {
    const std::pair<std::string_view, bool (*)(ProgressStore&)> steps[] = {
        {key::kSpinC, SeedSpin}, {key::kRoze, SeedWheelSpin}};
    for (const auto& [marker, seed] : steps) {
        SCOPED_TRACE(marker);
        // Both steps write the same spin key, so each needs a new world to show that its own
        // marker gave the spin.
        TestWorld world;
        ProgressStore store(world);
        EXPECT_TRUE(seed(store));
        EXPECT_EQ(store.GetInt(key::kSpin), 1);
        EXPECT_EQ(store.GetInt(marker), key::kMarkerDone);
        // The spin is used up here; the second call must not hand out another.
        store.SetInt(key::kSpin, 0);
        EXPECT_FALSE(seed(store));
        EXPECT_EQ(store.GetInt(key::kSpin), 0);
    }
}

TEST(Seeding, AnyMarkerValueButMinusOneMeansNotYetDone) {
    // The marker is compared for equality with -1, not tested for being negative or nonzero, so -2
    // and 7 still let the seeding run.
    for (int marker : {0, 1, -2, 7}) {
        SCOPED_TRACE(marker);
        TestWorld world;
        ProgressStore store(world);
        store.SetInt(key::kMouseSens, marker);
        EXPECT_FALSE(IsDone(store, key::kMouseSens));
        EXPECT_TRUE(SeedMouseSensitivity(store));
        EXPECT_EQ(store.GetFloat(key::kMouseSensitivity), 0.8f);
        EXPECT_TRUE(IsDone(store, key::kMouseSens));
    }
}

}  // namespace
