/*
 * Tests how a world gets its progress store, how balances are added to, and how the whole store is
 * wiped. A ProgressStore is a light handle made from a world, and handles made from the same world
 * see the same values. The tests about files end one world and open a second on the same file, so
 * what they read back must have come from disk.
 */
#include "progress/ProgressStore.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "TempDir.h"
#include "TestWorld.h"
#include "progress/Keys.h"
#include "progress/ResetPrefs.h"

namespace {

using namespace progress;
using testing_support::TempDir;
using testing_support::TestWorld;

TEST(ProgressStore, AttachKeepsTheStoreInTheDataDirectory) {
    TempDir dir;
    {
        // This world lives only inside the block, so the store is closed before the file is opened
        // again below.
        TestWorld world({.store = false});
        auto& prefs = ProgressStore::Attach(world, ProgressStore::FileIn(dir / "final-shot"));
        EXPECT_EQ(prefs.file(), dir / "final-shot" / "progress.db");
        ProgressStore(world).SetInt(key::kCash, 200);
        world.StepFrames(1);
        // A second attach keeps the first store.
        EXPECT_EQ(&ProgressStore::Attach(world, dir / "other.db"), &prefs);
        EXPECT_TRUE(world.Logged("is not used"));
        EXPECT_FALSE(std::filesystem::exists(dir / "other.db"));
    }
    TestWorld world({.storeFile = dir / "final-shot" / "progress.db"});
    EXPECT_EQ(ProgressStore(world).GetInt(key::kCash), 200);
}

TEST(ProgressStore, AWorldWithoutAStoreGetsOneInMemoryAndSaysSo) {
    TestWorld world({.store = false});
    ProgressStore store(world);
    EXPECT_TRUE(world.Logged("no progress store was attached"));
    // The value is read back through a new handle after a frame, which shows that the fallback
    // store belongs to the world and not to the first handle.
    store.SetInt(key::kGold, 20);
    world.StepFrames(1);
    EXPECT_EQ(ProgressStore(world).GetInt(key::kGold), 20);
    EXPECT_EQ(store.preferences().state(), engine::Preferences::State::MemoryOnly);
}

TEST(ProgressStore, EveryAddToABalanceStopsAtTheIntegersLimits) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        std::string_view key;
        int before, amount, after;
    };
    // Sums that would pass either end of int stop there instead of wrapping: kMax - 100 + 390
    // gives kMax, and kMin + 2 - 5 gives kMin. Sums within range are plain, as 80 - 5 = 75.
    const Case cases[] = {
        {progress::key::kCash, kMax, 500, kMax},
        {progress::key::kCash, kMax - 100, 390, kMax},
        {progress::key::kCash, 1000, 390, 1390},
        {progress::key::kGold, kMax, 70, kMax},
        {progress::key::kGold, kMax - 1, 1, kMax},
        {progress::key::kEnergy, kMax - 10, 50, kMax},
        {progress::key::kEnergy, 80, -5, 75},
        {progress::key::kGernade, kMax, 30, kMax},
        {progress::key::kGernade, kMin + 2, -5, kMin},
        {progress::key::kHealth, kMax, 1, kMax},
        {progress::key::kHealth, 0, kMax, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.before) + " + " +
                     std::to_string(c.amount));
        TestWorld world;
        ProgressStore store(world);
        store.SetInt(c.key, c.before);
        // The returned balance and the stored one are checked separately, as a caller may use
        // either.
        EXPECT_EQ(store.Add(c.key, c.amount), c.after);
        EXPECT_EQ(store.GetInt(c.key), c.after);
    }
}

TEST(ResetPrefs, WipesTheWholeStoreWhenItsScreenStarts) {
    TempDir dir;
    const auto file = dir / "progress.db";
    {
        TestWorld world({.storeFile = file});
        ProgressStore store(world);
        store.SetInt(key::kCash, 500);
        store.SetFloat(key::kMouseSensitivity, 0.8f);
        store.SetString(key::kPlayDate, "2026-01-01");
        world.StepFrames(1);
        // Loading only asks for the scene. The first step builds it and the second runs the
        // component's Start, so the values must survive the first and be gone after the second.
        world.scenes().Register(0, "reset", [](engine::World& w) {
            w.CreateObject("reset")->AddComponent<ResetPrefs>();
        });
        world.scenes().LoadScene(0);
        world.StepFrames(1);  // builds the screen
        EXPECT_TRUE(store.HasKey(key::kCash));
        world.StepFrames(1);  // its Start
        for (auto k : {key::kCash, key::kMouseSensitivity, key::kPlayDate})
            EXPECT_FALSE(store.HasKey(k)) << k;
    }
    // Opening the file again shows that the wipe reached the disk and not just the values in
    // memory.
    TestWorld world({.storeFile = file});
    EXPECT_EQ(world.store()->keyCount(), 0);
}

}  // namespace
