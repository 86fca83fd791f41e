#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "FaultyVfs.h"
#include "StoreFiles.h"
#include "TempDir.h"
#include "TestWorld.h"

namespace {

using engine::Preferences;
using testing_support::FaultyVfs;
using testing_support::SizeOf;
using testing_support::TempDir;
using testing_support::TestWorld;
using testing_support::WithSuffix;

// Sizes in a WAL file of 4096-byte pages: its header, and one frame with its header.
constexpr std::uintmax_t kWalHeader = 32;
constexpr std::uintmax_t kFrame = 4096 + 24;

// What a key holds in the database file on its own, without its WAL: what has been folded.
int IntInFileAlone(const std::filesystem::path& file, const char* key) {
    TempDir copy;
    std::filesystem::copy_file(file, copy / "progress.db");
    TestWorld world({.storeFile = copy / "progress.db"});
    return world.store()->GetInt(key);
}

// A component that sets a key in its Update, for checks of what the rest of the frame sees.
class Writer : public engine::Component {
public:
    std::string key;
    int value = 0;
    int seenByLateUpdate = -1;
    void Update() override { world().FindSystem<Preferences>()->SetInt(key, value); }
    void LateUpdate() override {
        seenByLateUpdate = world().FindSystem<Preferences>()->GetInt(key);
    }
};

TEST(Preferences, AbsentKeysReadAsTheirDefaultAndKeysAreCaseSensitive) {
    TestWorld world;
    Preferences& prefs = *world.store();
    EXPECT_EQ(prefs.GetInt("cash"), 0);
    EXPECT_EQ(prefs.GetInt("cash", 7), 7);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(prefs.GetFloat("MouseSensitivity")), 0u);
    EXPECT_EQ(prefs.GetString("PlayDate"), "");
    EXPECT_FALSE(prefs.HasKey("cash"));

    prefs.SetInt("cash", 150);
    EXPECT_EQ(prefs.GetInt("cash"), 150);
    EXPECT_EQ(prefs.GetInt("Cash"), 0);
    EXPECT_EQ(prefs.GetInt("CASH"), 0);
    EXPECT_FALSE(prefs.HasKey("Cash"));
    prefs.SetInt("Cash", 3);
    EXPECT_EQ(prefs.GetInt("cash"), 150);
    EXPECT_EQ(prefs.keyCount(), 2);
}

TEST(Preferences, AKeyReadAsAnotherTypeThanItHoldsReadsAsAbsent) {
    TestWorld world;
    Preferences& prefs = *world.store();
    prefs.SetInt("i", 5);
    prefs.SetFloat("f", 2.5f);
    prefs.SetString("t", "12");
    for (const char* key : {"i", "f", "t"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(prefs.HasKey(key));
    }
    EXPECT_EQ(prefs.GetFloat("i"), 0.0f);
    EXPECT_EQ(prefs.GetString("i", "none"), "none");
    EXPECT_EQ(prefs.GetInt("f"), 0);
    EXPECT_EQ(prefs.GetString("f"), "");
    EXPECT_EQ(prefs.GetInt("t", -1), -1);
    EXPECT_EQ(prefs.GetFloat("t"), 0.0f);

    // Setting another type replaces the value, in memory and on disk.
    prefs.SetFloat("i", 0.5f);
    EXPECT_EQ(prefs.GetInt("i"), 0);
    EXPECT_EQ(prefs.GetFloat("i"), 0.5f);
}

TEST(Preferences, ValuesSurviveARestartBitForBit) {
    const std::vector<std::uint32_t> floats = {
        std::bit_cast<std::uint32_t>(0.8f),
        std::bit_cast<std::uint32_t>(-0.0f),
        std::bit_cast<std::uint32_t>(std::numeric_limits<float>::infinity()),
        std::bit_cast<std::uint32_t>(-std::numeric_limits<float>::infinity()),
        std::bit_cast<std::uint32_t>(std::numeric_limits<float>::denorm_min()),
        std::bit_cast<std::uint32_t>(std::numeric_limits<float>::max()),
        std::bit_cast<std::uint32_t>(std::numeric_limits<float>::lowest()),
        std::bit_cast<std::uint32_t>(0.1f + 0.2f),
        0x7fc01234u,  // a quiet NaN with a payload
        0xffc00001u,  // a negative one
    };
    const std::vector<std::string> texts = {
        "",
        "2026-01-01 12:00:00",
        "Gr\xC3\xBC\xC3\x9F"
        "e, \xC3\xA7\xC3\xA0 va",                                    // Latin with diacritics
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",                      // CJK
        "\xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\xD8\xA9",  // right to left
        "\xF0\x9F\x8E\xAF\xF0\x9F\x92\xA5",                          // four-byte sequences
        std::string("before\0after", 12),                            // U+0000 inside the text
        std::string(100000, 'x') + "\xE2\x9C\x93",                   // long
    };
    const std::vector<int> ints = {0, 1, -1, std::numeric_limits<int>::max(),
                                   std::numeric_limits<int>::min()};
    TempDir dir;
    {
        TestWorld world({.storeFile = dir / "progress.db"});
        for (size_t i = 0; i < floats.size(); ++i)
            world.store()->SetFloat("f" + std::to_string(i), std::bit_cast<float>(floats[i]));
        for (size_t i = 0; i < texts.size(); ++i)
            world.store()->SetString("t" + std::to_string(i), texts[i]);
        for (size_t i = 0; i < ints.size(); ++i)
            world.store()->SetInt("i" + std::to_string(i), ints[i]);
        world.store()->SetInt("\xC3\xA9nergie", 80);
        world.StepFrames(1);
    }
    TestWorld world({.storeFile = dir / "progress.db"});
    EXPECT_TRUE(world.messages().empty());
    for (size_t i = 0; i < floats.size(); ++i) {
        SCOPED_TRACE("float " + std::to_string(i));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(world.store()->GetFloat("f" + std::to_string(i))),
                  floats[i]);
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE("text " + std::to_string(i));
        EXPECT_EQ(world.store()->GetString("t" + std::to_string(i)), texts[i]);
    }
    for (size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(world.store()->GetInt("i" + std::to_string(i)), ints[i]);
    EXPECT_EQ(world.store()->GetInt("\xC3\xA9nergie"), 80);
}

TEST(Preferences, AFrameCommitsEverythingItChangedInOneTransaction) {
    TestWorld world;
    Preferences& prefs = *world.store();
    world.StepFrames(3);
    EXPECT_EQ(prefs.commitCount(), 0u);

    for (int i = 0; i < 200; ++i)
        prefs.SetInt("key" + std::to_string(i), i);
    prefs.SetFloat("PlayerHealth", 100.0f);
    prefs.SetString("PlayDate", "today");
    EXPECT_EQ(prefs.pendingCount(), 202);
    world.StepFrames(1);
    EXPECT_EQ(prefs.commitCount(), 1u);
    EXPECT_EQ(prefs.pendingCount(), 0);

    // Several sets of one key in a frame are one change.
    for (int i = 0; i < 10; ++i)
        prefs.SetInt("cash", i * 150);
    EXPECT_EQ(prefs.pendingCount(), 1);
    world.StepFrames(1);
    EXPECT_EQ(prefs.commitCount(), 2u);
    world.StepFrames(5);
    EXPECT_EQ(prefs.commitCount(), 2u);
}

TEST(Preferences, AValueSetInAFrameIsSeenByTheRestOfThatFrame) {
    TestWorld world;
    auto* writer = world.CreateObject("writer")->AddComponent<Writer>();
    writer->key = "EnemyKilled";
    writer->value = 4;
    world.StepFrames(1);
    EXPECT_EQ(writer->seenByLateUpdate, 4);
}

TEST(Preferences, RewritingTheValueAKeyHoldsCommitsNothing) {
    TestWorld world;
    Preferences& prefs = *world.store();
    prefs.SetInt("cash", 200);
    prefs.SetFloat("PlayerHealth", 75.5f);
    prefs.SetFloat("nan", std::bit_cast<float>(0x7fc00000u));
    prefs.SetString("PlayDate", "2026-01-01");
    world.StepFrames(1);
    const auto commits = prefs.commitCount();
    const auto walSize = SizeOf(WithSuffix(world.storeFile(), "-wal"));

    for (int frame = 0; frame < 30; ++frame) {
        prefs.SetInt("cash", 200);
        prefs.SetFloat("PlayerHealth", 75.5f);
        prefs.SetFloat("nan", std::bit_cast<float>(0x7fc00000u));
        prefs.SetString("PlayDate", "2026-01-01");
        EXPECT_EQ(prefs.pendingCount(), 0);
        world.StepFrames(1);
    }
    EXPECT_EQ(prefs.commitCount(), commits);
    EXPECT_EQ(SizeOf(WithSuffix(world.storeFile(), "-wal")), walSize);

    // Floats are compared bit for bit: -0.0 is a change from 0.0.
    prefs.SetFloat("zero", 0.0f);
    world.StepFrames(1);
    prefs.SetFloat("zero", -0.0f);
    EXPECT_EQ(prefs.pendingCount(), 1);
}

TEST(Preferences, ACommittedFrameIsInTheFilesAsAKilledProcessWouldLeaveThem) {
    TestWorld world;
    world.store()->SetInt("cash", 350);
    world.store()->SetString("PlayDate", "now");
    world.StepFrames(1);
    world.store()->SetInt("cash", 500);  // not yet committed

    // Copy the files while the store is open, as they would be found after a kill.
    TempDir copy;
    for (const char* suffix : {"", "-wal"})
        std::filesystem::copy_file(WithSuffix(world.storeFile(), suffix),
                                   WithSuffix(copy / "progress.db", suffix));
    TestWorld after({.storeFile = copy / "progress.db"});
    EXPECT_EQ(after.store()->GetInt("cash"), 350);
    EXPECT_EQ(after.store()->GetString("PlayDate"), "now");
    EXPECT_TRUE(after.messages().empty());
}

TEST(Preferences, TheWalIsFoldedBackAtSceneLoadsAndAtQuitButNotDuringFrames) {
    TempDir dir;
    const auto file = dir / "progress.db";
    const auto wal = WithSuffix(file, "-wal");
    {
        TestWorld world({.storeFile = file});
        world.scenes().Register(0, "menu", [](engine::World&) {});
        world.StepFrames(1);
        const auto fileSize = SizeOf(file);
        // More commits than SQLite's automatic checkpoint would have allowed (1000 pages).
        for (int frame = 0; frame < 1100; ++frame) {
            world.store()->SetInt("frame", frame);
            world.StepFrames(1);
        }
        EXPECT_EQ(world.store()->commitCount(), 1100u);
        EXPECT_EQ(SizeOf(file), fileSize);
        EXPECT_GT(SizeOf(wal), 1000u * 4096u);

        world.store()->SetInt("frame", -1);
        world.LoadSceneNow(0);
        // Everything is in the file itself; the WAL holds at most the one frame that restarted
        // it, so that no frame of play starts a fresh one.
        EXPECT_LE(SizeOf(wal), kWalHeader + kFrame);
        EXPECT_EQ(IntInFileAlone(file, "frame"), -1);
        EXPECT_EQ(world.store()->pendingCount(), 0);

        world.store()->SetInt("quit", 1);
        world.StepFrames(1);
        EXPECT_GT(SizeOf(wal), 0u);
        world.store()->SetInt("quit", 2);  // written by the quit itself
        world.Shutdown();
        EXPECT_FALSE(std::filesystem::exists(wal));
        EXPECT_FALSE(std::filesystem::exists(WithSuffix(file, "-shm")));
    }
    TestWorld world({.storeFile = file});
    EXPECT_EQ(world.store()->GetInt("frame"), -1);
    EXPECT_EQ(world.store()->GetInt("quit"), 2);
}

TEST(Preferences, ALongSessionWithoutSceneLoadsKeepsTheWalBounded) {
    constexpr int kLimit = 20;
    TestWorld world({.storeOptions = {.walFrameLimit = kLimit}});
    for (int frame = 0; frame < 200; ++frame) {
        world.store()->SetInt("frame", frame);
        world.StepFrames(1);
        // Frames go on being committed while the WAL is folded in the background, up to the
        // commit that finds it twice its limit long, which waits for the fold.
        ASSERT_LE(SizeOf(WithSuffix(world.storeFile(), "-wal")),
                  kWalHeader + (2u * kLimit + 2u) * kFrame);
    }
    EXPECT_EQ(world.store()->commitCount(), 200u);
}

// The game thread never waits for the disk in play: every flush that folding the WAL back
// needs, and the one that starts a fresh WAL, is made on the store's own thread, through long
// stretches of play that fold it many times and through scene loads, on a new store and on
// one reopened after a clean quit.
TEST(Preferences, NoFrameOfPlayFlushesToTheDisk) {
    FaultyVfs& vfs = FaultyVfs::Instance();
    vfs.WatchSyncsOnThisThread();
    TempDir dir;
    const auto file = dir / "progress.db";
    for (const char* run : {"a new store", "the same store reopened"}) {
        SCOPED_TRACE(run);
        TestWorld world(
            {.storeFile = file, .storeOptions = {.vfs = FaultyVfs::kName, .walFrameLimit = 16}});
        world.scenes().Register(0, "menu", [](engine::World&) {});
        const int atOpen = vfs.watchedSyncs();
        for (int frame = 1; frame <= 600; ++frame) {
            for (int k = 0; k < 20; ++k)
                world.store()->SetInt("key" + std::to_string((frame * 7 + k) % 200), frame);
            world.store()->SetInt("frame", frame);
            world.StepFrames(1);
            if (frame % 250 == 0) world.LoadSceneNow(0);
        }
        EXPECT_EQ(vfs.watchedSyncs(), atOpen);
        EXPECT_GE(world.store()->walRestarts(), 10u);
        EXPECT_TRUE(world.messages().empty());
    }
    TestWorld after({.storeFile = file});
    EXPECT_EQ(after.store()->GetInt("frame"), 600);
    EXPECT_EQ(after.store()->GetInt("key" + std::to_string((600 * 7) % 200)), 600);
}

TEST(Preferences, DeleteAllRemovesEveryKeyButKeepsWhatIsSetAfterIt) {
    TempDir dir;
    {
        TestWorld world({.storeFile = dir / "progress.db"});
        for (int i = 0; i < 50; ++i)
            world.store()->SetInt("key" + std::to_string(i), i);
        world.store()->SetString("PlayDate", "x");
        world.StepFrames(1);
        world.store()->SetInt("cash", 1);
        world.store()->DeleteAll();
        EXPECT_EQ(world.store()->keyCount(), 0);
        EXPECT_FALSE(world.store()->HasKey("key3"));
        EXPECT_FALSE(world.store()->HasKey("cash"));
        world.store()->SetInt("gold", 20);
        world.StepFrames(1);
        EXPECT_EQ(world.store()->commitCount(), 2u);
    }
    TestWorld world({.storeFile = dir / "progress.db"});
    EXPECT_EQ(world.store()->keyCount(), 1);
    EXPECT_EQ(world.store()->GetInt("gold"), 20);
}

TEST(Preferences, TheFileAndItsFoldersAreCreatedWhenAbsent) {
    TempDir dir;
    const auto file = dir / "share" / "final-shot" / "progress.db";
    {
        TestWorld world({.storeFile = file});
        EXPECT_EQ(world.store()->state(), Preferences::State::Saved);
        world.store()->SetInt("cash", 5);
    }
    EXPECT_TRUE(std::filesystem::exists(file));
    TestWorld world({.storeFile = file});
    EXPECT_EQ(world.store()->GetInt("cash"), 5);
}

TEST(Preferences, AStoreWithoutAFileWorksFromMemory) {
    TestWorld world({.store = false});
    auto& prefs = world.AddSystem<Preferences>(world);
    prefs.SetInt("cash", 10);
    world.StepFrames(1);
    EXPECT_EQ(prefs.state(), Preferences::State::MemoryOnly);
    EXPECT_EQ(prefs.GetInt("cash"), 10);
    EXPECT_EQ(prefs.pendingCount(), 0);
    EXPECT_EQ(prefs.commitCount(), 0u);
}

}  // namespace
