#include <gtest/gtest.h>
#include <sys/file.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

namespace {

namespace fs = std::filesystem;

// An autoplay run in the real program, with a temporary folder of the test's own.
class AutoplayCleanUp : public app_test::ProgramRun {
protected:
    void SetUp() override {
        ProgramRun::SetUp();
        fs::create_directories(tmp());
    }
    fs::path tmp() const { return fs::path(Path("tmp")); }
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(tmp()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// A stop asked for by a signal ends the run at the next frame: the store is committed and
// folded back into its file, the temporary folder goes, and the status says which signal.
// The signal is sent before the program can have started; it waits, blocked, until the
// program has its handler.
TEST_F(AutoplayCleanUp, AStopSignalEndsTheRunCleanly) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const std::string store = Path("stopped.db");
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, signal);
        app_test::Spawned run({FS_GAME_BINARY, "--headless", "--autoplay", "1-30", "--store", store,
                               "--data-dir", Path(""), "--config-dir", Path("")},
                              {"TMPDIR=" + tmp().string(), app_test::kForeignLeaks}, -1, &blocked);
        ASSERT_TRUE(run.started());
        run.Signal(signal);
        const int status = run.Wait();
        ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << run.said();
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal) << run.said();
        EXPECT_NE(run.said().find("stopped by signal " + std::to_string(signal)), std::string::npos)
            << run.said();
        EXPECT_EQ(Leftovers(), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(store + "-wal")) << "the WAL was folded back";
        engine::World world;
        progress::ProgressStore::Attach(world, store);
        EXPECT_EQ(progress::ProgressStore(world).GetInt(key::kStartReward), -1)
            << "the seeding was committed";
        fs::remove(store);
    }
}

// Folders that killed runs left behind are removed when the next run starts; a folder whose
// run still holds its lock, and one no run made, stay.
TEST_F(AutoplayCleanUp, FoldersLeftByKilledRunsAreRemovedAtTheNextStart) {
    for (const char* name : {"final-shot-autoplay-dead01", "final-shot-autoplay-dead02",
                             "final-shot-autoplay-alive1", "final-shot-autoplay-other1"}) {
        fs::create_directories(tmp() / name);
        std::ofstream(tmp() / name / "progress.db") << "left";
        if (std::string(name).find("other") == std::string::npos)
            std::ofstream(tmp() / name / "run.lock");
    }
    const int held = ::open((tmp() / "final-shot-autoplay-alive1" / "run.lock").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(
        Run("--headless --fixed-dt 0.0166667 --autoplay 1", "TMPDIR='" + tmp().string() + "'"), 0)
        << output;
    ::close(held);
    EXPECT_EQ(Leftovers(), (std::vector<std::string>{"final-shot-autoplay-alive1",
                                                     "final-shot-autoplay-other1"}));
}

}  // namespace
