#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

#include "FaultyVfs.h"
#include "TempDir.h"
#include "TestWorld.h"

namespace {

using engine::Preferences;
using testing_support::FaultyVfs;
using testing_support::TempDir;
using testing_support::TestWorld;

class FailingWrites : public ::testing::Test {
protected:
    void TearDown() override { vfs.Heal(); }

    TestWorld Open(int reopenIntervalFrames = 120) {
        return TestWorld({.storeFile = file,
                          .storeOptions = {.vfs = FaultyVfs::kName,
                                           .reopenIntervalFrames = reopenIntervalFrames}});
    }
    static int Failures(const TestWorld& world) {
        return static_cast<int>(std::count_if(
            world.messages().begin(), world.messages().end(), [](const std::string& m) {
                return m.find("kept in memory and will be saved") != std::string::npos;
            }));
    }
    // A frame of play: a reward and a few other changes.
    static void PlayFrame(TestWorld& world, int frame) {
        Preferences& prefs = *world.store();
        prefs.SetInt("cash", prefs.GetInt("cash") + 150);
        prefs.SetInt("frame", frame);
        prefs.SetFloat("PlayerHealth", static_cast<float>(frame) * 0.5f);
        prefs.SetString("PlayDate", "frame " + std::to_string(frame));
        world.StepFrames(1);
    }
    // What a later run finds in the file.
    void ExpectStored(int frame) {
        TestWorld after({.storeFile = file});
        EXPECT_TRUE(after.messages().empty());
        EXPECT_EQ(after.store()->GetInt("cash"), 150 * frame);
        EXPECT_EQ(after.store()->GetInt("frame"), frame);
        EXPECT_EQ(after.store()->GetFloat("PlayerHealth"), static_cast<float>(frame) * 0.5f);
        EXPECT_EQ(after.store()->GetString("PlayDate"), "frame " + std::to_string(frame));
    }

    FaultyVfs& vfs = FaultyVfs::Instance();
    TempDir dir;
    std::filesystem::path file = dir / "progress.db";
};

TEST_F(FailingWrites, AFailedCommitKeepsEveryChangeUntilWritingWorksAgain) {
    struct Case {
        const char* name;
        int code;
        bool persistent;
    };
    const Case cases[] = {
        {"disk full once", SQLITE_FULL, false},
        {"I/O error once", SQLITE_IOERR_WRITE, false},
        {"disk full until space is freed", SQLITE_FULL, true},
        {"I/O errors until the device recovers", SQLITE_IOERR_WRITE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        {
            TestWorld world = Open();
            PlayFrame(world, 1);
            ASSERT_EQ(world.store()->state(), Preferences::State::Saved);

            vfs.FailWrite(1, c.code, c.persistent);
            for (int frame = 2; frame <= 10; ++frame) {
                PlayFrame(world, frame);
                // The game goes on from memory whatever the disk does.
                EXPECT_EQ(world.store()->GetInt("cash"), 150 * frame);
            }
            EXPECT_GE(vfs.failedWrites(), 1);
            EXPECT_EQ(Failures(world), 1);
            if (c.persistent) {
                EXPECT_EQ(world.store()->state(), Preferences::State::Failing);
                EXPECT_EQ(world.store()->pendingCount(), 4);
                vfs.Heal();
                PlayFrame(world, 11);
            } else {
                PlayFrame(world, 11);
            }
            EXPECT_EQ(world.store()->state(), Preferences::State::Saved);
            EXPECT_EQ(world.store()->pendingCount(), 0);
            EXPECT_TRUE(world.Logged("can be written again"));
            EXPECT_EQ(Failures(world), 1);
        }
        ExpectStored(11);
    }
}

TEST_F(FailingWrites, ChangesMadeWhileFailingAreAllWrittenEvenIfNotChangedAgain) {
    {
        TestWorld world = Open();
        world.store()->SetInt("gold", 20);
        world.StepFrames(1);
        vfs.FailWrite(1, SQLITE_FULL, true);
        world.store()->SetInt("gold", 5);
        world.store()->SetInt("energy", 80);
        world.StepFrames(3);
        vfs.Heal();
        world.StepFrames(1);
        EXPECT_EQ(world.store()->pendingCount(), 0);
    }
    TestWorld after({.storeFile = file});
    EXPECT_EQ(after.store()->GetInt("gold"), 5);
    EXPECT_EQ(after.store()->GetInt("energy"), 80);
}

TEST_F(FailingWrites, AFolderThatCannotBeWrittenAtStartIsRetriedLater) {
    {
        TestWorld before({.storeFile = file});
        before.store()->SetInt("gold", 7);
    }
    {
        vfs.FailOpens();
        TestWorld world = Open(5);
        EXPECT_EQ(world.store()->state(), Preferences::State::Unavailable);
        EXPECT_EQ(world.store()->GetInt("gold"), 0);  // unreadable for now
        for (int frame = 1; frame <= 20; ++frame)
            PlayFrame(world, frame);
        EXPECT_EQ(Failures(world), 1);
        EXPECT_EQ(world.store()->GetInt("cash"), 150 * 20);

        vfs.Heal();
        for (int frame = 21; frame <= 26; ++frame)
            PlayFrame(world, frame);
        EXPECT_EQ(world.store()->state(), Preferences::State::Saved);
        EXPECT_EQ(world.store()->pendingCount(), 0);
        // What the file held and was not changed meanwhile is read in.
        EXPECT_EQ(world.store()->GetInt("gold"), 7);
    }
    ExpectStored(26);
}

TEST_F(FailingWrites, ChangesThatCannotBeSavedByQuitAreReported) {
    TestWorld world = Open();
    vfs.FailWrite(1, SQLITE_IOERR_WRITE, true);
    world.store()->SetInt("cash", 150);
    world.Shutdown();
    EXPECT_TRUE(world.Logged("could not save 1 changed keys before quitting"));
}

}  // namespace
