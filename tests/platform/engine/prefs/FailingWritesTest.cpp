/*
 * Runs the store on an SQLite VFS that fails on demand and checks what stays readable in memory,
 * what is reported, and what reaches the file in the end. A test opens a world through Open, sets
 * a fault before or after that, plays frames that each end in a commit, and usually heals the
 * fault and looks for recovery. A second world with default store options then reads the file as a
 * later run would. The faults live in one shared FaultyVfs, so they must be cleared between tests.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

#include "FaultyVfs.h"
#include "StoreFiles.h"
#include "TempDir.h"
#include "TestWorld.h"

namespace {

using engine::Preferences;
using testing_support::FaultyVfs;
using testing_support::TempDir;
using testing_support::TestWorld;

class FailingWrites : public ::testing::Test {
protected:
    // The VFS object outlives the fixture. A test that ends with a fault still set, by a failed
    // ASSERT or by design as in the quit test, would otherwise break the next one.
    void TearDown() override { vfs.Heal(); }

    // The interval matters to tests whose store cannot be opened at first: a small one lets a
    // retry fall within the frames played, a large one keeps it out.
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
        // Cash is read back and raised, so it equals 150 times the frame number only if no earlier
        // frame was lost. Four keys change per frame, which is the pending count expected while
        // writes fail.
        Preferences& prefs = *world.store();
        prefs.SetInt("cash", prefs.GetInt("cash") + 150);
        prefs.SetInt("frame", frame);
        prefs.SetFloat("PlayerHealth", static_cast<float>(frame) * 0.5f);
        prefs.SetString("PlayDate", "frame " + std::to_string(frame));
        world.StepFrames(1);
    }
    // What a later run finds in the file.
    void ExpectStored(int frame) {
        // Call it after the writing world has ended, and only for a store whose cash began at 0.
        // After frame 11 it expects 1650 cash and a health of 5.5; halves are exact in a float, so
        // plain equality works.
        TestWorld after({.storeFile = file});
        EXPECT_TRUE(after.messages().empty());
        EXPECT_EQ(after.store()->GetInt("cash"), 150 * frame);
        EXPECT_EQ(after.store()->GetInt("frame"), frame);
        EXPECT_EQ(after.store()->GetFloat("PlayerHealth"), static_cast<float>(frame) * 0.5f);
        EXPECT_EQ(after.store()->GetString("PlayDate"), "frame " + std::to_string(frame));
    }

    // Instance also registers the VFS with SQLite, so this must run before Open asks for it by
    // name.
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
        // remove_all deletes the directory itself too, so it has to be created again before the
        // next case can open a store.
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        {
            TestWorld world = Open();
            PlayFrame(world, 1);
            ASSERT_EQ(world.store()->state(), Preferences::State::Saved);

            // Armed only after frame 1 was saved, so the store opens normally and the very next
            // write is the one that fails.
            vfs.FailWrite(1, c.code, c.persistent);
            for (int frame = 2; frame <= 10; ++frame) {
                PlayFrame(world, frame);
                // The game goes on from memory whatever the disk does.
                EXPECT_EQ(world.store()->GetInt("cash"), 150 * frame);
            }
            EXPECT_GE(vfs.failedWrites(), 1);
            // With a persistent fault, frames 2 to 10 all run into trouble, yet the player's log
            // gets one report, not one per frame.
            EXPECT_EQ(Failures(world), 1);
            if (c.persistent) {
                EXPECT_EQ(world.store()->state(), Preferences::State::Failing);
                // Pending counts keys, not changes: nine frames made 36 changes to the same four
                // keys.
                EXPECT_EQ(world.store()->pendingCount(), 4);
                vfs.Heal();
                PlayFrame(world, 11);
            } else {
                // A one-time fault has cleared itself by now, so no Heal is needed.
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
        // Gold replaces a value already on disk and energy is new. Neither is set again, so the
        // last frame can save them only if the store remembered them as pending through the failed
        // commits.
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
        // The fault is set before opening, so the store starts without its file. The 20 frames
        // below span several 5-frame intervals and must still give a single report.
        TestWorld world = Open(5);
        EXPECT_EQ(world.store()->state(), Preferences::State::Unavailable);
        EXPECT_EQ(world.store()->GetInt("gold"), 0);  // unreadable for now
        for (int frame = 1; frame <= 20; ++frame)
            PlayFrame(world, frame);
        EXPECT_EQ(Failures(world), 1);
        EXPECT_EQ(world.store()->GetInt("cash"), 150 * 20);

        vfs.Heal();
        // Six frames are more than one interval of 5, so a retry falls among them wherever the
        // count stood when the fault was healed.
        for (int frame = 21; frame <= 26; ++frame)
            PlayFrame(world, frame);
        EXPECT_EQ(world.store()->state(), Preferences::State::Saved);
        EXPECT_EQ(world.store()->pendingCount(), 0);
        // What the file held and was not changed meanwhile is read in.
        EXPECT_EQ(world.store()->GetInt("gold"), 7);
    }
    // The file held no cash, so the total earned in memory is what gets saved: 26 frames at 150
    // make 3900.
    ExpectStored(26);
}

TEST_F(FailingWrites, ChangesThatCannotBeSavedByQuitAreReported) {
    TestWorld world = Open();
    vfs.FailWrite(1, SQLITE_IOERR_WRITE, true);
    // No frame is stepped, so Shutdown is the first commit point to meet this change, and the one
    // key is the 1 in the message.
    world.store()->SetInt("cash", 150);
    world.Shutdown();
    EXPECT_TRUE(world.Logged("could not save 1 changed keys before quitting"));
}

// A played store that cannot be opened when the game starts: the game seeds a new player in
// memory meanwhile. When the file opens at last, by whichever commit point, the progress it
// holds wins over those values, and only what it never held keeps what was set meanwhile.
TEST_F(FailingWrites, AStoreThatOpensLateKeepsItsProgressOverWhatWasSetBeforeItCouldBeRead) {
    enum class Way { LaterFrame, SceneLoad, Quit };
    struct Case {
        const char* name;
        void (*fault)(FaultyVfs&);
        Way way;
    };
    // The first fault refuses every open. The second refuses only files that do not exist yet, so
    // the main file can be opened but a missing companion file cannot be created.
    auto cannotOpen = [](FaultyVfs& v) { v.FailOpens(); };
    auto noNewFiles = [](FaultyVfs& v) { v.FailNewFiles(); };
    const Case cases[] = {
        {"cannot be opened, then a later frame", cannotOpen, Way::LaterFrame},
        {"cannot be opened, then a scene load", cannotOpen, Way::SceneLoad},
        {"cannot be opened, then quit", cannotOpen, Way::Quit},
        {"no new files, then a later frame", noNewFiles, Way::LaterFrame},
        {"no new files, then a scene load", noNewFiles, Way::SceneLoad},
        {"no new files, then quit", noNewFiles, Way::Quit},
    };
    // The key pri is seeded with the same value it has on disk; it still counts among the 5 values
    // reported below.
    const std::pair<const char*, int> played[] = {
        {"level1", 1}, {"L1S1", 1}, {"R1D", 5}, {"pri", -1}, {"cash", 5000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        {
            TestWorld before({.storeFile = file});
            for (const auto& [key, value] : played)
                before.store()->SetInt(key, value);
        }
        {
            c.fault(vfs);
            // With an interval of 3, the five frames after healing include a retry. With 1000 no
            // timed retry comes, so only the scene load or the quit can open the file.
            TestWorld world = Open(c.way == Way::LaterFrame ? 3 : 1000);
            world.scenes().Register(0, "menu", [](engine::World&) {});
            Preferences& prefs = *world.store();
            ASSERT_EQ(prefs.state(), Preferences::State::Unavailable);
            // A new player's seeding and a first reward, as the menu would make them.
            prefs.SetInt("level1", 0);
            prefs.SetInt("L1S1", 0);
            prefs.SetInt("R1D", 1);
            prefs.SetInt("pri", -1);
            // The stored cash cannot be read yet, so this gives 0 + 100 = 100. The late opening
            // must bring back 5000, neither 100 nor 5100.
            prefs.SetInt("cash", prefs.GetInt("cash") + 100);
            prefs.SetInt("Tutorial_once", 1);
            world.StepFrames(1);
            vfs.Heal();
            if (c.way == Way::LaterFrame) world.StepFrames(5);
            if (c.way == Way::SceneLoad) world.LoadSceneNow(0);
            if (c.way == Way::Quit) world.Shutdown();
            EXPECT_EQ(prefs.state(), Preferences::State::Saved);
            EXPECT_EQ(prefs.GetInt("cash"), 5000);
            EXPECT_EQ(prefs.GetInt("R1D"), 5);
            // Six keys were set meanwhile and the file held five of them. Tutorial_once is the
            // sixth, and it survives into the next run.
            EXPECT_TRUE(world.Logged("its stored progress is kept over 5 values"));
        }
        TestWorld after({.storeFile = file});
        EXPECT_TRUE(after.messages().empty());
        for (const auto& [key, value] : played)
            EXPECT_EQ(after.store()->GetInt(key), value) << key;
        EXPECT_EQ(after.store()->GetInt("Tutorial_once"), 1);
    }
}

// A store the system lets the game read but not write: the player's progress is read and
// played, the reason is said once, and the file is left exactly as it was.
TEST_F(FailingWrites, AReadOnlyStoreIsReadAndPlayedAndSaysOnceThatNothingCanBeSaved) {
    struct Case {
        const char* name;
        bool folderReadOnly;
    };
    const Case cases[] = {
        {"a file without write rights", false},
        {"a read-only folder, where no companion file can be made", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        {
            TestWorld before({.storeFile = file});
            before.store()->SetInt("cash", 5000);
            before.store()->SetString("PlayDate", "2026-01-01 12:00:00");
        }
        // Read after the first world closed, so the main file holds everything and can be compared
        // byte for byte at the end.
        const auto stored = testing_support::ReadBytes(file);
        {
            vfs.MakeReadOnly();
            if (c.folderReadOnly) vfs.FailNewFiles();
            // An interval of 2 puts several possible retries into the six frames, so a message
            // repeated on each retry would be caught.
            TestWorld world = Open(2);
            world.scenes().Register(0, "menu", [](engine::World&) {});
            Preferences& prefs = *world.store();
            EXPECT_EQ(prefs.state(), Preferences::State::ReadOnly);
            EXPECT_EQ(prefs.GetInt("cash"), 5000);
            EXPECT_EQ(prefs.GetString("PlayDate"), "2026-01-01 12:00:00");
            for (int frame = 1; frame <= 6; ++frame)
                PlayFrame(world, frame);
            world.LoadSceneNow(0);
            EXPECT_EQ(prefs.GetInt("cash"), 5000 + 6 * 150);
            world.Shutdown();
            // Checked after frames, a scene load and a quit, because each of these commit points
            // could have added a message of its own.
            ASSERT_EQ(world.messages().size(), 1u);
            const std::string& message = world.messages().front();
            EXPECT_NE(message.find("read-only"), std::string::npos) << message;
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_EQ(message.find("I/O"), std::string::npos) << message;
        }
        vfs.Heal();
        EXPECT_EQ(testing_support::ReadBytes(file), stored);
        TestWorld after({.storeFile = file});
        EXPECT_EQ(after.store()->GetInt("cash"), 5000);
    }
}

}  // namespace
