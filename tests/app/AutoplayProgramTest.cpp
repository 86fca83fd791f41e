#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramRun.h"
#include "app/CommandLine.h"
#include "platform/engine/World.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace {

namespace key = progress::key;

using AutoplayProgramTest = app_test::ProgramRun;

// The end-to-end run: the bot plays mission 1 in the real program, headless on fixed frames,
// and the store file it leaves behind shows the win: the first star, the welcome reward plus
// the mission's pay, and mission 2 unlocked.
TEST_F(AutoplayProgramTest, TheBotWinsMissionOneAndTheStoreFileKeepsTheWin) {
    const std::string store = Path("progress.db");
    ASSERT_EQ(Run("--headless --fixed-dt 0.0166667 --autoplay 1 --store '" + store +
                  "' --report '" + Path("report.json") + "'"),
              0)
        << output;
    EXPECT_NE(output.find("won 1 of 1"), std::string::npos) << output;
    EXPECT_NE(output.find("wall time"), std::string::npos) << output;
    EXPECT_TRUE(std::filesystem::exists(Path("report.json")));
    EXPECT_TRUE(std::filesystem::exists(Path("report.svg")));

    // The file itself, opened afresh through the engine's store.
    engine::World world;
    progress::ProgressStore::Attach(world, store);
    progress::ProgressStore saved(world);
    EXPECT_EQ(saved.GetInt(key::Star(1, 1)), 1);
    EXPECT_EQ(saved.GetInt(key::Level(1)), 1) << "mission 2 is unlocked";
    EXPECT_EQ(saved.GetInt(key::kCash), 200 + 100) << "welcome reward and mission 1's pay";
    EXPECT_EQ(saved.GetInt(key::kGold), 20 + 5);
    EXPECT_EQ(saved.GetInt(key::kTutorialOnce), 1);
}

TEST_F(AutoplayProgramTest, AutoplayNeedsHeadlessAndGoodOptions) {
    EXPECT_EQ(Run("--autoplay 1"), 2);
    EXPECT_NE(output.find("--headless"), std::string::npos) << output;
    EXPECT_EQ(Run("--headless --autoplay 0"), 2);
    EXPECT_EQ(Run("--headless --autoplay 1 --upgrades 6"), 2);
    EXPECT_NE(output.find("1 to 5"), std::string::npos) << output;
}

TEST(AutoplayCommandLineTest, ReadsTheAutoplayOptionsAndRefusesStrayOnes) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    const Case cases[] = {
        {{"--headless", "--autoplay", "1-3,7", "--upgrades", "5", "--report", "r.json"}, true},
        {{"--headless", "--autoplay", "30", "--upgrades", "1"}, true},
        {{"--headless", "--autoplay", "3-1"}, false},
        {{"--headless", "--autoplay"}, false},
        {{"--headless", "--autoplay", "1", "--upgrades", "0"}, false},
        {{"--headless", "--autoplay", "1", "--upgrades", "max"}, false},
        {{"--headless", "--upgrades", "2"}, false},
        {{"--headless", "--report", "r.json"}, false},
    };
    for (const Case& c : cases) {
        app::ParseResult parsed = app::ParseCommandLine(c.args);
        EXPECT_EQ(parsed.error.empty(), c.ok) << c.args[2] << ": " << parsed.error;
    }
    app::ParseResult parsed = app::ParseCommandLine(
        {"--headless", "--autoplay", "1-3,7", "--upgrades", "5", "--store", "s.db"});
    EXPECT_EQ(parsed.options.autoplay, (std::vector<int>{1, 2, 3, 7}));
    EXPECT_EQ(parsed.options.upgrades, 5);
    EXPECT_TRUE(parsed.options.storeGiven);
    EXPECT_FALSE(app::ParseCommandLine({"--headless"}).options.storeGiven);
}

}  // namespace
