#include "progress/ProgressStore.h"

#include <gtest/gtest.h>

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
    store.SetInt(key::kGold, 20);
    world.StepFrames(1);
    EXPECT_EQ(ProgressStore(world).GetInt(key::kGold), 20);
    EXPECT_EQ(store.preferences().state(), engine::Preferences::State::MemoryOnly);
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
    TestWorld world({.storeFile = file});
    EXPECT_EQ(world.store()->keyCount(), 0);
}

}  // namespace
