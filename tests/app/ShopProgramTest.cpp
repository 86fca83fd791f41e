// The store and the workshop in the real program: what a player buys and upgrades there is what
// the next mission carries.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ProgramRun.h"
#include "TestWorld.h"
#include "platform/engine/prefs/Preferences.h"

namespace {

class ShopProgram : public app_test::ProgramRun {
protected:
    // A player who has collected the welcome reward and saved up, before the first mission; the
    // daily bonus is not due (its date lies ahead), so the hub opens on its main screen.
    void WriteSavedUpPlayer() {
        testing_support::TestWorld world;
        engine::Preferences store(world, Path("progress.db"));
        store.SetInt("startReward", -1);
        store.SetString("PlayDate", "01/01/2099 00:00:00");
        store.SetInt("SameDay", 1);
        store.SetInt("cash", 5000);
        store.SetInt("gold", 50);
        store.SetInt("energy", 80);
        ASSERT_TRUE(store.Commit());
    }
    std::string WriteScript(const std::string& text) {
        std::string path = Path("script.txt");
        std::ofstream(path) << text;
        return path;
    }
    nlohmann::json Dump(const std::string& name) {
        std::ifstream in(Path(name));
        return nlohmann::json::parse(in, nullptr, false);
    }
};

TEST_F(ShopProgram, ARifleBoughtUpgradedAndEquippedIsTheOneTheNextMissionCarries) {
    WriteSavedUpPlayer();
    const std::string script = WriteScript(
        "frames 3\n"
        "click OnShop\nframes 2\n"
        "click Rifle2Buy\nframes 2\n"
        "click Rifle2Upgrade\nframes 2\n"
        "click OnUpgrade\nframes 2\n"
        "click OnEquip\nframes 2\n"
        "store-dump " +
        Path("shop.json") +
        "\n"
        "click OnBack\nframes 2\n"
        "click OnBackBuy\nframes 2\n"
        "click OnPlay\nframes 2\n"
        "click OnLevel1\nframes 2\n"
        "click OnStart\n"
        // The briefing's 1 s and the loading screen's 1.5 s, then frames: the mission holds
        // its time still under the tap-to-start hint.
        "wait 3\nframes 60\n"
        "store-dump " +
        Path("mission.json") +
        "\n"
        "quit\n");
    ASSERT_EQ(Run("--headless --fixed-dt 0.02 --store '" + Path("progress.db") + "' --script '" +
                  script + "'"),
              0)
        << output;

    const nlohmann::json shop = Dump("shop.json");
    ASSERT_TRUE(shop.is_object()) << output;
    EXPECT_EQ(shop["rifle2"], 1);
    EXPECT_EQ(shop["R2D"], 2);
    EXPECT_EQ(shop["R2Bu"], 1);
    EXPECT_EQ(shop["R2B"], 0);
    EXPECT_EQ(shop["PrimaryWeapon"], 2);
    EXPECT_EQ(shop["SecondaryWeapon"], 6);
    // 1500 for the rifle, 700 for its damage from level 1 to 2.
    EXPECT_EQ(shop["cash"], 5000 - 1500 - 700);

    const nlohmann::json mission = Dump("mission.json");
    ASSERT_TRUE(mission.is_object()) << output;
    EXPECT_EQ(mission["LevelCount"], 1);
    EXPECT_GT(mission["TotalEnemies"].get<int>(), 0);
    EXPECT_EQ(mission["energy"], 75);
    EXPECT_EQ(mission["PrimaryWeapon"], 2);
    EXPECT_EQ(mission["R2D"], 2);

    // The bot plays that mission on the same store; its report names the guns the mission
    // built: the ak47 at damage level 2 (80 a hit, 50 at level 1) beside the first sniper rifle.
    ASSERT_EQ(Run("--headless --autoplay 1 --seed 1 --store '" + Path("progress.db") +
                  "' --report '" + Path("report.json") + "'"),
              0)
        << output;
    const nlohmann::json report = Dump("report.json");
    ASSERT_TRUE(report.is_object()) << output;
    const nlohmann::json& weapons = report["missions"][0]["weapons"];
    ASSERT_EQ(weapons.size(), 2u) << weapons.dump();
    EXPECT_EQ(weapons[0]["name"], "AK47");
    EXPECT_EQ(weapons[0]["damage"], 80);
    EXPECT_EQ(weapons[0]["magazine"], 20);
    EXPECT_EQ(weapons[1]["name"], "AS50");
}

// Through the pointer, as a player presses it: the sniper rifle's burst is always full, and
// the workshop must not flicker the buy button over it.
TEST_F(ShopProgram, ASniperRiflesDamageIsBoughtWithARealPress) {
    WriteSavedUpPlayer();
    const std::string script = WriteScript(
        "frames 3\nclick OnShop\nframes 2\nclick OnSniper\nframes 2\nclick Sniper1Upgrade\n"
        "frames 2\nclick OnUpgrade\nframes 2\nstore-dump " +
        Path("after.json") + "\nquit\n");
    ASSERT_EQ(Run("--headless --fixed-dt 0.02 --store '" + Path("progress.db") + "' --script '" +
                  script + "'"),
              0)
        << output;
    const nlohmann::json after = Dump("after.json");
    ASSERT_TRUE(after.is_object()) << output;
    EXPECT_EQ(after["S1D"], 2);
    EXPECT_EQ(after["cash"], 5000 - 600);
}

TEST_F(ShopProgram, APurchaseThePlayerCannotAffordOpensTheTopUpAndChangesNothing) {
    WriteSavedUpPlayer();
    const std::string script = WriteScript(
        "frames 3\nclick OnShop\nframes 2\nclick OnPackages\nframes 2\n"
        "click LuxuryPackage\nframes 2\n"
        "store-dump " +
        Path("after.json") +
        "\n"
        "click crossGold\nframes 2\nquit\n");
    ASSERT_EQ(Run("--headless --fixed-dt 0.02 --store '" + Path("progress.db") + "' --script '" +
                  script + "'"),
              0)
        << output;
    const nlohmann::json after = Dump("after.json");
    ASSERT_TRUE(after.is_object()) << output;
    EXPECT_EQ(after["gold"], 50);
    EXPECT_FALSE(after.contains("rifle5"));
    EXPECT_FALSE(after.contains("gernade"));
}

}  // namespace
