// The store against other processes: a game killed with SIGKILL at any moment, and a second
// running copy of the game on the same file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <chrono>
#include <optional>
#include <random>
#include <thread>

#include "StoreChild.h"
#include "StoreFiles.h"
#include "TempDir.h"
#include "TestWorld.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using progress::ProgressStore;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::TestWorld;

// The store child, with its standard output (and in hold mode its standard input) on pipes.
class Child {
public:
    Child(const fs::path& file, const char* mode) {
        int out[2], in[2];
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(in, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        std::string path = STORE_CHILD, fileArg = file.string(), modeArg = mode;
        char* argv[] = {path.data(), fileArg.data(), modeArg.data(), nullptr};
        if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(in[0]);
        out_ = out[0];
        in_ = in[1];
    }
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            Wait();
        }
        CloseInput();
        if (out_ >= 0) close(out_);
    }

    bool started() const { return pid_ > 0; }

    // Reads what the child has written until the deadline.
    void ReadUntil(Clock::time_point deadline) {
        while (ReadSome(deadline)) {
        }
    }
    // Waits until the child reports that it is ready; false when it ended first. No deadline:
    // a slow machine (a sanitizer build, a busy CI host) only makes the wait longer.
    bool WaitReady() {
        while (!ready() && ReadSome(std::nullopt)) {
        }
        return ready();
    }
    bool ready() const { return text_.find("ready\n") != std::string::npos; }
    // Waits until the child reports its first committed frame, so that kills during frames
    // never turn into kills during start-up; false when it ended first.
    bool WaitFirstFrame() {
        while (Frames().empty() && ReadSome(std::nullopt)) {
        }
        return !Frames().empty();
    }

    // Reads until the output holds text; false when it ended first.
    bool WaitFor(const std::string& text) {
        while (text_.find(text) == std::string::npos && ReadSome(std::nullopt)) {
        }
        return text_.find(text) != std::string::npos;
    }
    // Sends one byte to the child's standard input.
    bool Send() { return write(in_, "g", 1) == 1; }
    const std::string& text() const { return text_; }

    void Kill() { kill(pid_, SIGKILL); }
    // Waits for the child to end; its wait status.
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }
    // Everything the child wrote, once it has ended.
    void Drain() {
        char buffer[4096];
        ssize_t n;
        while ((n = read(out_, buffer, sizeof buffer)) > 0)
            text_.append(buffer, static_cast<size_t>(n));
    }
    void CloseInput() {
        if (in_ >= 0) close(in_);
        in_ = -1;
    }

    // One read of what has arrived, waiting for it until the deadline (without one, for as
    // long as it takes); false once the deadline has passed or the child's output has ended.
    bool ReadSome(std::optional<Clock::time_point> deadline) {
        int wait = -1;
        if (deadline) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now());
            wait = static_cast<int>(std::max<long>(0, left.count()));
        }
        pollfd p{out_, POLLIN, 0};
        int polled;
        do {
            polled = poll(&p, 1, wait);
        } while (polled < 0 && errno == EINTR);
        if (polled <= 0) return false;
        char buffer[4096];
        ssize_t n = read(out_, buffer, sizeof buffer);
        if (n <= 0) return false;
        text_.append(buffer, static_cast<size_t>(n));
        return !deadline || Clock::now() < *deadline;
    }

    // In fold mode, the restarts of the WAL the last frame line reported; 0 without one.
    int LastRestarts() const {
        const size_t end = text_.rfind('\n');
        if (end == std::string::npos) return 0;
        const size_t start = text_.rfind('\n', end - 1);
        const std::string line = text_.substr(start == std::string::npos ? 0 : start + 1,
                                              end - (start == std::string::npos ? 0 : start + 1));
        const size_t space = line.find(' ');
        return space == std::string::npos ? 0 : std::stoi(line.substr(space + 1));
    }

    // The frame numbers reported, in order.
    std::vector<int> Frames() const {
        std::vector<int> frames;
        size_t start = 0;
        for (size_t end; (end = text_.find('\n', start)) != std::string::npos; start = end + 1) {
            std::string line = text_.substr(start, end - start);
            if (line != "ready") frames.push_back(std::stoi(line));
        }
        return frames;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int in_ = -1;
    std::string text_;
};

std::string IntegrityOfCopy(const fs::path& file, const fs::path& copyDir) {
    const fs::path copy = copyDir / "check.db";
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code ec;
        fs::remove(copy.string() + suffix, ec);
        if (fs::exists(file.string() + suffix))
            fs::copy_file(file.string() + suffix, copy.string() + suffix);
    }
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open(copy.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return verdict;
}

struct Kills {
    int duringFrames = 0;   // kills that came after the child had committed frames
    int afterRestarts = 0;  // kills that came after the child had restarted its WAL (fold mode)
    int stored = 0;         // the frame the store held after the last kill
};

// Runs the store child in the given mode on one store again and again, killing it at a random
// moment each time. After every kill the store is sound and holds, whole, the last frame the
// child reported as committed (or the next one, committed as the kill came).
void KillRepeatedly(const char* mode, int kills, std::uint32_t seed, Kills& result) {
    TempDir dir;
    TempDir scratch;
    const fs::path file = dir / "progress.db";
    { TestWorld world({.storeFile = file}); }  // a device that has run the game once

    std::mt19937 random(seed);
    int& stored = result.stored;
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        Child child(file, mode);
        ASSERT_TRUE(child.started());
        // Most kills land while frames are being committed, some while the store is opening.
        if (random() % 4 == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        } else {
            ASSERT_TRUE(child.WaitReady());
            ASSERT_TRUE(child.WaitFirstFrame());
            child.ReadUntil(Clock::now() + std::chrono::microseconds(random() % 8000));
        }
        child.Kill();
        int status = child.Wait();
        child.Drain();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself with status " << status;

        const std::vector<int> frames = child.Frames();
        for (size_t i = 0; i < frames.size(); ++i)
            ASSERT_EQ(frames[i], stored + 1 + static_cast<int>(i));
        const int reported = frames.empty() ? stored : frames.back();
        if (!frames.empty()) ++result.duringFrames;
        if (child.LastRestarts() > 0) ++result.afterRestarts;

        ASSERT_EQ(IntegrityOfCopy(file, scratch.path()), "ok");
        TestWorld world({.storeFile = file});
        ASSERT_TRUE(world.messages().empty()) << world.messages().front();
        ProgressStore store(world);
        const int frame = store.GetInt(store_child::kFrame);
        ASSERT_TRUE(frame == reported || frame == reported + 1)
            << "the store holds frame " << frame << ", the last reported was " << reported;
        // Everything the frame changed was committed with it.
        EXPECT_EQ(store.GetInt(progress::key::kCash), store_child::kReward * frame);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(progress::key::kPlayerHealth)),
                  std::bit_cast<std::uint32_t>(frame == 0 ? 0.0f : store_child::HealthAt(frame)));
        EXPECT_EQ(store.GetString(progress::key::kPlayDate),
                  frame == 0 ? "" : store_child::DateAt(frame));
        for (int i = 0; i < store_child::kSlots; ++i)
            EXPECT_EQ(store.GetInt(store_child::Slot(i)), frame * (i + 1));
        stored = frame;
    }
}

TEST(KilledGame, LosesNothingItCommitted) {
    constexpr int kKills = 120;
    Kills kills;
    KillRepeatedly("run", kKills, 20260101, kills);
    ASSERT_FALSE(HasFatalFailure());
    // The kills have to have hit running frames to show anything.
    EXPECT_GE(kills.duringFrames, kKills / 2);
    EXPECT_GT(kills.stored, kKills);
}

// The same with the WAL so short that the store's own thread is folding it back, or
// restarting it, nearly all the time: the kills land in the middle of that work.
TEST(KilledGame, LosesNothingWhileItsWalIsFoldedBackInTheBackground) {
    constexpr int kKills = 60;
    Kills kills;
    KillRepeatedly("fold", kKills, 20261225, kills);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GE(kills.afterRestarts, kKills / 2);
    EXPECT_GT(kills.stored, kKills);
}

TEST(SecondCopy, IsRefusedWithAClearMessageAndWritesNothing) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    Child first(file, "hold");
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(first.WaitReady());
    const auto db = ReadBytes(file);
    const auto wal = ReadBytes(file.string() + "-wal");
    const auto modified = fs::last_write_time(file);
    {
        TestWorld second({.storeFile = file});
        second.scenes().Register(0, "menu", [](engine::World&) {});
        ASSERT_EQ(second.messages().size(), 1u);
        const std::string& message = second.messages().front();
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_NE(message.find("in use by another running copy"), std::string::npos) << message;
        EXPECT_EQ(second.store()->state(), engine::Preferences::State::InUse);

        // It plays on from memory.
        ProgressStore store(second);
        store.SetInt(progress::key::kCash, 999);
        second.StepFrames(3);
        second.LoadSceneNow(0);
        EXPECT_EQ(store.GetInt(progress::key::kCash), 999);
        EXPECT_EQ(store.GetInt("test.holder"), 0);
    }
    EXPECT_EQ(ReadBytes(file), db);
    EXPECT_EQ(ReadBytes(file.string() + "-wal"), wal);
    EXPECT_EQ(fs::last_write_time(file), modified);
    EXPECT_FALSE(fs::exists(file.string() + "-shm"));

    first.CloseInput();
    int status = first.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    TestWorld later({.storeFile = file});
    EXPECT_TRUE(later.messages().empty());
    EXPECT_EQ(later.store()->GetInt("test.holder"), 1);
    EXPECT_FALSE(later.store()->HasKey(progress::key::kCash));
}

// Two copies of the game started at the same instant on a device that has no store yet: one
// creates it and plays, the other is told the store is in use, and what is left is one sound
// store holding what the first one wrote, with nothing moved aside as damaged.
TEST(SecondCopy, TwoCopiesStartedAtOnceOnAMissingStoreEndWithOneSoundStore) {
    constexpr int kPairs = 50;
    TempDir scratch;
    for (int pair = 0; pair < kPairs; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair));
        TempDir dir;
        const fs::path file = dir / "progress.db";
        Child a(file, "race"), b(file, "race");
        ASSERT_TRUE(a.started() && b.started());
        // Both are loaded and waiting; one byte each lets them open the store together.
        ASSERT_TRUE(a.Send() && b.Send());
        ASSERT_TRUE(a.WaitFor("\n")) << "the first copy ended without a word";
        ASSERT_TRUE(b.WaitFor("\n")) << "the second copy ended without a word";
        auto firstLine = [](const Child& c) { return c.text().substr(0, c.text().find('\n')); };
        const bool aSaved = firstLine(a) == "saved";
        Child& winner = aSaved ? a : b;
        Child& loser = aSaved ? b : a;
        ASSERT_EQ(firstLine(winner), "saved") << "and the other said " << loser.text();
        ASSERT_EQ(firstLine(loser), "in use");
        const int refused = loser.Wait();
        EXPECT_TRUE(WIFEXITED(refused) && WEXITSTATUS(refused) == 3) << refused;
        ASSERT_TRUE(winner.WaitFor("ready\n"));
        winner.CloseInput();
        const int played = winner.Wait();
        EXPECT_TRUE(WIFEXITED(played) && WEXITSTATUS(played) == 0) << played;

        for (const auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
                << entry.path();
        ASSERT_EQ(IntegrityOfCopy(file, scratch.path()), "ok");
        TestWorld later({.storeFile = file});
        EXPECT_TRUE(later.messages().empty()) << later.messages().front();
        EXPECT_EQ(later.store()->GetInt("test.holder"), 1);
    }
}

}  // namespace
