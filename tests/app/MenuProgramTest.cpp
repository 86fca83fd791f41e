// A new player's way through the real program: the welcome reward (the day's bonus that opens
// after it is closed for later), level selection, the first
// briefing and its start, a won first mission (played by the bot on the same store), and back
// in the menu the second mission opened with the first one's stars.

#include <fstream>

#include <nlohmann/json.hpp>

#include "ProgramRun.h"

namespace app_test {
namespace {

class MenuProgramTest : public ProgramRun {
protected:
    std::string WriteScript(const std::string& name, const std::string& text) {
        std::ofstream(Path(name)) << text;
        return Path(name);
    }
    nlohmann::json Dump(const std::string& name) {
        std::ifstream in(Path(name));
        return nlohmann::json::parse(in, nullptr, false);
    }
    std::string Store() { return " --store '" + Path("progress.db") + "'"; }
};

TEST_F(MenuProgramTest, ANewPlayerCollectsTheWelcomeRewardBriefsAndWinsTheFirstMission) {
    const std::string into = WriteScript(
        "into.txt", "frames 3\nstore-dump " + Path("new.json") +
                        "\nclick OnCollectOneTime\nwait 2\nclick crossDaily\nwait 1\nstore-dump " +
                        Path("welcome.json") +
                        "\nclick OnPlay\nframes 2\nclick OnLevel1\nframes 2\nclick OnStart\n"
                        "wait 3\nframes 3\nstore-dump " +
                        Path("mission.json") + "\nquit\n");
    ASSERT_EQ(Run("--headless --fixed-dt 0.02" + Store() + " --script '" + into + "'"), 0)
        << output;
    nlohmann::json fresh = Dump("new.json");
    EXPECT_EQ(fresh.value("cash", -1), -1) << "nothing is paid before the welcome reward";
    EXPECT_EQ(fresh["PrimaryWeapon"], 1);
    nlohmann::json welcome = Dump("welcome.json");
    EXPECT_EQ(welcome["cash"], 200);
    EXPECT_EQ(welcome["gold"], 20);
    EXPECT_EQ(welcome["gernade"], 5);
    EXPECT_EQ(welcome["health"], 10);
    EXPECT_EQ(welcome["energy"], 80);
    EXPECT_EQ(welcome["Sound"], 1) << "the mission's music plays after a hub start";
    nlohmann::json mission = Dump("mission.json");
    EXPECT_EQ(mission["LevelCount"], 1);
    EXPECT_EQ(mission["energy"], 75);
    EXPECT_EQ(mission["TotalEnemies"], 1) << "the mission scene is running";

    ASSERT_EQ(Run("--headless --autoplay 1 --seed 1" + Store()), 0) << output;

    const std::string back = WriteScript(
        "back.txt", "frames 3\nclick OnPlay\nframes 2\nclick OnLevel2\nframes 2\nstore-dump " +
                        Path("briefing2.json") +
                        "\nclick OnBack\nframes 2\nclick OnBackLevel\nframes 2\nclick OnSetting\n"
                        "frames 2\nstore-dump " +
                        Path("hub.json") + "\nquit\n");
    ASSERT_EQ(Run("--headless --fixed-dt 0.02" + Store() + " --script '" + back + "'"), 0)
        << output;
    nlohmann::json briefing = Dump("briefing2.json");
    EXPECT_EQ(briefing["level1"], 1);
    EXPECT_EQ(briefing["LevelCount"], 2) << "mission 2's button opened its briefing";
    EXPECT_EQ(briefing["energy"], 75);
    nlohmann::json hub = Dump("hub.json");
    for (const char* request : {"InGame", "InGameL", "UpgradeFromGameplay"})
        EXPECT_EQ(hub.value(request, 0), 0) << request;
}

}  // namespace
}  // namespace app_test
