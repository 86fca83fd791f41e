#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "ProgramRun.h"
#include "TestWorld.h"
#include "platform/engine/prefs/Preferences.h"

namespace {

// The real program on the menu, headless, played by a script through the screen's buttons.
class MenuRewardsProgramTest : public app_test::ProgramRun {
protected:
    std::string WriteScript(const std::string& text) {
        const std::string path = Path("script.txt");
        std::ofstream(path) << text;
        return path;
    }
    nlohmann::json RunMenu(const std::string& script) {
        const std::string dump = Path("dump.json");
        const int status =
            Run("--headless --fixed-dt 0.02 --seed 7 --store '" + Path("progress.db") +
                "' --script '" + WriteScript(script + "store-dump " + dump + "\nquit\n") + "'");
        EXPECT_EQ(status, 0) << output;
        std::ifstream in(dump);
        if (!in) return nlohmann::json::object();
        return nlohmann::json::parse(in, nullptr, false);
    }
    // A stored date as the game writes it.
    static bool IsDate(const nlohmann::json& value) {
        static const std::regex form(R"(\d\d/\d\d/\d\d\d\d \d\d:\d\d:\d\d)");
        return value.is_string() && std::regex_match(value.get<std::string>(), form);
    }
};

TEST_F(MenuRewardsProgramTest, ANewPlayerCollectsTheWelcomeRewardTheDailyBonusAndAFreeSpin) {
    nlohmann::json store = RunMenu(
        "frames 10\n"
        "click OnCollectOneTime\n"
        "wait 2\n"
        "click DailyReward\n"
        "frames 2\n"
        "click DailyRewardCollect\n"
        "wait 2.5\n"
        "click OnSpin\n"
        "frames 2\n"
        "click Spin\n"
        "wait 3\n"
        "click OnCollect\n"
        "wait 1.5\n");
    ASSERT_FALSE(store.empty()) << output;
    EXPECT_EQ(store["startReward"], -1);
    EXPECT_EQ(store["day1"], -1);
    EXPECT_EQ(store["nextDay"], 2);
    EXPECT_EQ(store["SameDay"], 0);
    EXPECT_TRUE(IsDate(store["PlayDate"])) << store["PlayDate"];
    EXPECT_EQ(store["spin"], 0);
    EXPECT_TRUE(IsDate(store["spinTime"])) << store["spinTime"];
    EXPECT_EQ(store["roze"], -1);
    EXPECT_TRUE(IsDate(store["energyTime"])) << store["energyTime"];
    // The welcome reward set the balances, day 1 added 200 cash, and the wheel paid exactly one
    // prize of its table.
    const int cash = store["cash"].get<int>() - 400;
    const int gold = store["gold"].get<int>() - 20;
    const int energy = store["energy"].get<int>() - 80;
    const int grenades = store["gernade"].get<int>() - 5;
    const int prizes = (cash == 200) + (gold == 5) + (energy == 5) + (grenades == 1);
    EXPECT_EQ(prizes, 1) << store.dump();
    EXPECT_EQ(cash + gold + energy + grenades, cash == 200   ? 200
                                               : gold == 5   ? 5
                                               : energy == 5 ? 5
                                                             : 1);
    EXPECT_EQ(store["health"], 10);
}

TEST_F(MenuRewardsProgramTest, UnreadableStoredDatesStartTheMenuAndAreReplaced) {
    struct Case {
        const char* name;
        const char* playDate;
        const char* spinTime;
        const char* energyTime;
        bool readable;  // the dates can only mean one moment each, a year back
    };
    const Case cases[] = {
        {"garbage", "not a date", "soon", "%%%", false},
        {"empty", "", "", "", false},
        {"year 9999", "12/31/9999 23:59:59", "12/31/9999 23:59:59", "12/31/9999 23:59:59", false},
        {"another culture", "31.12.2025 10:00:00", "2025/12/31 10:00:00", "31/12/2025 10:00:00",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Path("progress.db"));
        {
            testing_support::TestWorld world;
            engine::Preferences store(world, Path("progress.db"));
            store.SetInt("startReward", -1);
            store.SetInt("cash", 1234);
            store.SetInt("gold", 56);
            store.SetInt("energy", 7);
            store.SetInt("spin", 0);
            store.SetInt("spinC", -1);
            store.SetInt("roze", -1);
            store.SetInt("nextDay", 3);
            store.SetString("PlayDate", c.playDate);
            store.SetString("spinTime", c.spinTime);
            store.SetString("energyTime", c.energyTime);
            ASSERT_TRUE(store.Commit());
        }
        // A day that has come opens the calendar over the hub; it is closed first.
        nlohmann::json store =
            RunMenu(std::string("frames 10\n") + (c.readable ? "click crossDaily\nwait 1\n" : "") +
                    "click OnSpin\nframes 10\n");
        ASSERT_FALSE(store.empty()) << output;
        // Each date is the game's own again, except a spin time read back, which stays.
        for (const char* k : {"PlayDate", "energyTime"})
            EXPECT_TRUE(IsDate(store[k])) << k << ": " << store.dump();
        if (c.readable)
            EXPECT_EQ(store["spinTime"], c.spinTime);
        else
            EXPECT_TRUE(IsDate(store["spinTime"])) << store.dump();
        EXPECT_EQ(store["cash"], 1234);
        EXPECT_EQ(store["gold"], 56);
        EXPECT_EQ(store["energy"], 7);
        // Read back, a year-old spin and day are due; unreadable, both wait from now.
        EXPECT_EQ(store["spin"], c.readable ? 1 : 0);
        EXPECT_EQ(store["SameDay"], c.readable ? 0 : 1);
        EXPECT_EQ(store.value("day3", 0), c.readable ? 1 : 0);
    }
}

}  // namespace
