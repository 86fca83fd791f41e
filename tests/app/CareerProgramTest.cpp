#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramRun.h"
#include "app/CommandLine.h"

namespace {

using CareerProgramTest = app_test::ProgramRun;

std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Has(const nlohmann::json& list, const std::string& item) {
    for (const auto& entry : list)
        if (entry.get<std::string>() == item) return true;
    return false;
}

// A short career in the real program: a brand-new store, the welcome reward and the first
// day's bonus through the menu, then level selection, the briefing and three missions with the
// win panel's buttons between them. The report says what a player's own accounts would: the
// rewards taken, each mission's pay between its balances, and the day it was won; and the same
// seed tells the same story again, byte for byte.
TEST_F(CareerProgramTest, AShortCareerReportsItsFactsAndReplaysExactly) {
    const std::string report = Path("career.json");
    ASSERT_EQ(Run("--headless --career --until 3 --days 1 --report '" + report + "'"), 0) << output;
    EXPECT_NE(output.find("reached mission 3"), std::string::npos) << output;
    EXPECT_NE(output.find("wall time"), std::string::npos) << output;
    const std::string json = Read(report);
    const auto r = nlohmann::json::parse(json);
    EXPECT_TRUE(r["finished"].get<bool>());
    EXPECT_EQ(r["daysPlayed"], 1);
    ASSERT_EQ(r["days"].size(), 1u);
    const auto& day = r["days"][0];
    EXPECT_TRUE(Has(day["rewards"], "welcome welcome reward")) << day["rewards"];
    EXPECT_TRUE(Has(day["rewards"], "daily 200 cash")) << day["rewards"];
    EXPECT_EQ(day["firstWins"], nlohmann::json::array({1, 2, 3}));

    const int pay[][2] = {{100, 5}, {120, 7}, {150, 10}};
    ASSERT_EQ(r["missions"].size(), 3u) << json;
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const auto& m = r["missions"][static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(m["mission"], n);
        EXPECT_EQ(m["dayWon"], 1);
        EXPECT_GE(m["attempts"].get<int>(), m["wins"].get<int>());
        EXPECT_GE(m["stars"].get<int>(), 1);
        EXPECT_EQ(m["cashAfter"].get<int>() - m["cashBefore"].get<int>(), pay[n - 1][0])
            << "a mission's balances differ by its pay alone when won at its first attempt";
        EXPECT_EQ(m["goldAfter"].get<int>() - m["goldBefore"].get<int>(), pay[n - 1][1]);
    }
    // Welcome 200 and the first daily bonus 200, nothing bought before the first mission.
    EXPECT_EQ(r["missions"][0]["cashBefore"], 400);
    const std::string svg = Read(Path("career.svg"));
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);

    ASSERT_EQ(Run("--headless --career --until 3 --days 1 --report '" + Path("again.json") + "'"),
              0)
        << output;
    EXPECT_EQ(Read(Path("again.json")), json) << "equal seeds, equal careers";
    EXPECT_EQ(Read(Path("again.svg")), svg);
}

// Replaces the first match of pattern after the nth occurrence of anchor (0 = the first).
void ReplaceAfter(std::string& text, const std::string& anchor, int nth, const std::string& from,
                  const std::string& to) {
    std::size_t at = 0;
    for (int i = 0; i <= nth; ++i) {
        at = text.find(anchor, i == 0 ? 0 : at + 1);
        ASSERT_NE(at, std::string::npos) << anchor;
    }
    const std::size_t where = text.find(from, at);
    ASSERT_NE(where, std::string::npos) << from;
    text.replace(where, from.size(), to);
}

// A mission the player cannot survive: mission 2 with one hit point against riflemen who see
// everything and never miss. Every loss goes through the fail panel; after the second in a row
// the player takes UPGRADE into the workshop (from there the store and the hub lead back to the
// mission), and when the energy is gone he waits for the refill, which the report counts.
TEST_F(CareerProgramTest, LossesGoThroughTheFailPanelIntoTheWorkshopAndWaitForEnergy) {
    const std::filesystem::path data = Path("data");
    std::filesystem::copy(FS_DATA_DIR, data, std::filesystem::copy_options::recursive);
    std::string missions = Read((data / "missions.json").string());
    ReplaceAfter(missions, "\"playerHitPoints\"", 1, "300", "1");
    std::ofstream((data / "missions.json").string(), std::ios::trunc) << missions;
    std::string enemies = Read((data / "enemies.json").string());
    ReplaceAfter(enemies, "\"rifleman\"", 0,
                 "\"sightRange\": 60, \"fieldOfView\": 140, \"accuracy\": 0.3",
                 "\"sightRange\": 200, \"fieldOfView\": 360, \"accuracy\": 1");
    ReplaceAfter(enemies, "\"rifleman\"", 0, "\"reactionTime\": 0.7", "\"reactionTime\": 0.05");
    std::ofstream((data / "enemies.json").string(), std::ios::trunc) << enemies;

    const std::string report = Path("career.json");
    ASSERT_EQ(Run("--headless --career --until 2 --days 1 --data '" + data.string() +
                  "' --report '" + report + "'"),
              0)
        << output;
    const auto r = nlohmann::json::parse(Read(report));
    EXPECT_FALSE(r["finished"].get<bool>());
    EXPECT_EQ(r["stoppedBecause"], "the days allowed ran out");
    ASSERT_EQ(r["missions"].size(), 2u);
    const auto& two = r["missions"][1];
    EXPECT_EQ(two["wins"], 0);
    const int losses = two["losses"].get<int>();
    EXPECT_GE(losses, 4);
    EXPECT_EQ(two["attempts"].get<int>(), losses);
    EXPECT_EQ(two["failUpgrades"].get<int>(), losses / 2) << "UPGRADE after every second loss";
    EXPECT_GT(r["days"][0]["energyWaitMinutes"].get<double>(), 0.0);
}

TEST_F(CareerProgramTest, ACareerNeedsHeadlessAndKnownOptions) {
    EXPECT_EQ(Run("--career"), 2);
    EXPECT_NE(output.find("--headless"), std::string::npos) << output;
    EXPECT_EQ(Run("--headless --career --policy lavish"), 2);
    EXPECT_NE(output.find("default, none"), std::string::npos) << output;
}

TEST(CareerCommandLineTest, ReadsTheCareerOptionsAndRefusesStrayOnes) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    const Case cases[] = {
        {{"--headless", "--career"}, true},
        {{"--headless", "--career", "--days", "7", "--policy", "none", "--until", "12", "--report",
          "r.json", "--seed", "4"},
         true},
        {{"--headless", "--career", "--days", "0"}, false},
        {{"--headless", "--career", "--days", "366"}, false},
        {{"--headless", "--career", "--until", "31"}, false},
        {{"--headless", "--career", "--policy", "lavish"}, false},
        {{"--headless", "--career", "--autoplay", "1"}, false},
        {{"--headless", "--days", "3"}, false},
        {{"--headless", "--policy", "none"}, false},
        {{"--headless", "--until", "3"}, false},
    };
    for (const Case& c : cases) {
        app::ParseResult parsed = app::ParseCommandLine(c.args);
        std::string line;
        for (const std::string& a : c.args)
            line += a + " ";
        EXPECT_EQ(parsed.error.empty(), c.ok) << line << ": " << parsed.error;
    }
    const app::CommandLine o = app::ParseCommandLine({"--headless", "--career", "--days", "7",
                                                      "--policy", "none", "--until", "12"})
                                   .options;
    EXPECT_TRUE(o.career);
    EXPECT_EQ(o.careerDays, 7);
    EXPECT_EQ(o.careerUntil, 12);
    EXPECT_EQ(o.policy, "none");
}

}  // namespace
