/*
 * Damages the files of a saved store in different ways and checks that the next start renames them
 * aside byte for byte, reports it once and goes on with an empty store that saves again. The
 * damage tests let a TestWorld write a store, change its files on disk and hand over to
 * ExpectMovedAsideAndFresh, which starts two worlds in turn on the same path. The last test is the
 * counterpart: files copied from a running store must open without a message.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>

#include "StoreFiles.h"
#include "TempDir.h"
#include "TestWorld.h"

namespace {

namespace fs = std::filesystem;
using engine::Preferences;
using testing_support::Bytes;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::TestWorld;
using testing_support::WithSuffix;
using testing_support::WriteBytes;

// The TestWorld clock's moment, as it appears in the name of a moved-aside store.
constexpr const char* kStamp = "20260101T120000Z";

class DamagedStore : public ::testing::Test {
protected:
    TempDir dir;
    fs::path file = dir / "progress.db";

    // A store that held data, closed cleanly (everything in the main file).
    void MakeStoreWithData() {
        // The 400 keys give the damage cases text to search for, such as int42 and value-137. The
        // world ends with this function, so callers change a closed file.
        TestWorld world({.storeFile = file});
        for (int i = 0; i < 200; ++i) {
            world.store()->SetInt("int" + std::to_string(i), i * 7);
            world.store()->SetString("text" + std::to_string(i), "value-" + std::to_string(i));
        }
    }

    // The files of the store as they are now, by suffix.
    std::map<std::string, Bytes> Files() const {
        // A file that does not exist gets no entry, so an orphan WAL yields only the "-wal" key.
        std::map<std::string, Bytes> out;
        for (const char* suffix : {"", "-wal", "-shm"})
            if (fs::exists(WithSuffix(file, suffix)))
                out[suffix] = ReadBytes(WithSuffix(file, suffix));
        return out;
    }

    static int CountContaining(const TestWorld& world, std::string_view fragment) {
        return static_cast<int>(std::count_if(
            world.messages().begin(), world.messages().end(),
            [&](const std::string& m) { return m.find(fragment) != std::string::npos; }));
    }

    // Starts on the damaged files and checks that they were moved aside intact under the
    // given name, reported once, and that a working fresh store took their place.
    void ExpectMovedAsideAndFresh(const std::string& movedName) {
        // Taken before the first world starts, since starting renames these files. An empty map
        // would let the comparison loop below pass without checking anything.
        const auto before = Files();
        ASSERT_FALSE(before.empty());
        {
            TestWorld world({.storeFile = file});
            EXPECT_EQ(CountContaining(world, "damaged"), 1);
            ASSERT_EQ(world.messages().size(), 1u);
            const std::string& message = world.messages().front();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find(movedName), std::string::npos) << message;

            for (const auto& [suffix, bytes] : before) {
                SCOPED_TRACE("moved file " + movedName + suffix);
                EXPECT_EQ(ReadBytes(dir / (movedName + suffix)), bytes);
            }
            EXPECT_EQ(world.store()->state(), Preferences::State::Saved);
            EXPECT_EQ(world.store()->keyCount(), 0);
            world.store()->SetInt("cash", 200);
        }
        // The second start shows that the replacement is really on disk: it holds the cash set by
        // the first world and is not itself taken for damage.
        TestWorld world({.storeFile = file});
        EXPECT_TRUE(world.messages().empty());
        EXPECT_EQ(world.store()->GetInt("cash"), 200);
    }
};

TEST_F(DamagedStore, EveryKindOfDamageIsMovedAsideAndAFreshStoreStarted) {
    auto overwrite = [](const fs::path& f, auto&& change) {
        Bytes bytes = ReadBytes(f);
        change(bytes);
        WriteBytes(f, bytes);
    };
    // Flips the lowest bit of the text's last character: '7' (0x37) becomes '6', so value-137
    // turns into value-136, and int42 turns into int43. The result still looks like ordinary data,
    // so only a check of the content can reveal it.
    auto flipInside = [](Bytes& bytes, std::string_view text) {
        auto at = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
        ASSERT_NE(at, bytes.end());
        *(at + static_cast<long>(text.size()) - 1) ^= 0x01;
    };
    // Truncation keeps half the file plus 100 bytes so that the cut falls inside a page: 16384
    // bytes become 8292. With 4096-byte pages, offset 4096 is the first byte of page 2, where a
    // b-tree page keeps its type.
    const std::vector<std::pair<std::string, std::function<void(const fs::path&)>>> damages = {
        {"random bytes",
         [&](const fs::path& f) {
             overwrite(f, [](Bytes& b) {
                 std::mt19937 random(7);
                 for (auto& byte : b)
                     byte = static_cast<std::uint8_t>(random());
             });
         }},
        {"zeros",
         [&](const fs::path& f) {
             overwrite(f, [](Bytes& b) { std::fill(b.begin(), b.end(), 0); });
         }},
        {"truncated", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2 + 100); }},
        {"a flipped byte inside a stored value",
         [&](const fs::path& f) { overwrite(f, [&](Bytes& b) { flipInside(b, "value-137"); }); }},
        {"a flipped byte inside a stored key",
         [&](const fs::path& f) { overwrite(f, [&](Bytes& b) { flipInside(b, "int42"); }); }},
        {"a flipped byte in a page header",
         [&](const fs::path& f) { overwrite(f, [](Bytes& b) { b[4096] ^= 0xff; }); }},
        {"an empty file", [](const fs::path& f) { fs::resize_file(f, 0); }},
        {"another program's database",
         [](const fs::path& f) {
             // Removed first so that SQLite creates a new, valid database: the file is sound, but
             // its table is not the store's.
             fs::remove(f);
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             sqlite3_exec(db,
                          "CREATE TABLE scores(name, points); INSERT INTO scores VALUES('a', 1);",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        MakeStoreWithData();
        damage(file);
        ExpectMovedAsideAndFresh(std::string("progress.db.corrupt-") + kStamp);
        // Clear the way for the next case: the moved-aside files keep their stamp.
        for (const auto& entry : fs::directory_iterator(dir.path()))
            fs::remove(entry.path());
    }
}

TEST_F(DamagedStore, AnOrphanWalIsMovedAsideBeforeAnythingNewIsCreated) {
    Bytes wal;
    {
        TestWorld world({.storeFile = file});
        world.store()->SetInt("cash", 150);
        world.StepFrames(1);
        // Read while the world is still open, because SQLite removes the WAL when the last
        // connection closes cleanly.
        wal = ReadBytes(WithSuffix(file, "-wal"));
    }
    ASSERT_GT(wal.size(), 0u);
    fs::remove(file);
    WriteBytes(WithSuffix(file, "-wal"), wal);
    ExpectMovedAsideAndFresh(std::string("progress.db.corrupt-") + kStamp);
}

TEST_F(DamagedStore, ASecondDamageInTheSameSecondDoesNotReplaceTheFirstOne) {
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        MakeStoreWithData();
        fs::resize_file(file, 0);
        std::string name = std::string("progress.db.corrupt-") + kStamp;
        // The clock stands still, so round 1 expects the plain stamped name and rounds 2 and 3
        // expect it with -2 and -3.
        if (round > 1) name += "-" + std::to_string(round);
        ExpectMovedAsideAndFresh(name);
        // Removes only the fresh store; the moved-aside files stay to cause the name clash of the
        // next round.
        fs::remove(file);
    }
    EXPECT_TRUE(fs::exists(dir / (std::string("progress.db.corrupt-") + kStamp)));
}

TEST_F(DamagedStore, ASoundStoreLeftByAKillIsOpenedAsItIs) {
    // The WAL of a store whose process died holds committed frames: it is not damage.
    TempDir copy;
    {
        TestWorld world({.storeFile = file});
        world.store()->SetInt("cash", 150);
        world.StepFrames(1);
        // Copying the files of an open store gives what a kill leaves: no clean close has folded
        // the WAL into the main file. The -shm file is not needed, as SQLite rebuilds that index
        // from the WAL.
        for (const char* suffix : {"", "-wal"})
            fs::copy_file(WithSuffix(file, suffix), WithSuffix(copy / "progress.db", suffix));
    }
    TestWorld world({.storeFile = copy / "progress.db"});
    EXPECT_TRUE(world.messages().empty());
    EXPECT_EQ(world.store()->GetInt("cash"), 150);
}

}  // namespace
