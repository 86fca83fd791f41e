#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Folds the store's write-ahead log back into the database on a thread of its own, so that
// the flushes a fold needs never hold up a frame.
//
// It works through two connections of its own beside the game's, all three in this process on
// a file layer that keeps the log's index in this process's memory (other processes are kept
// out by the store's lock file and the file layer's own lock). A fold copies the log into the
// database while the game goes on committing behind it. What a fold cannot leave to the game
// is restarting the log: the commit that writes the first frame of a fresh log flushes it to
// the disk first, and that commit must never be the game's. So while a fold runs, the second
// connection holds a read inside the log, which makes the game's commits append instead of
// restarting it, and once everything is folded the log is restarted here, by a small commit
// of this thread's own. The game's transactions pass a gate that this thread closes only for
// that commit, and only right after a game commit, so that it is done before the next one; a
// game that commits faster than any fold can catch up is held at the gate for one last fold.
class WalCheckpointer {
public:
    // file and vfs as the game's own connection opens them.
    WalCheckpointer(std::string file, std::string vfs);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Opens the connections and starts the thread. When the log holds no frame yet, the
    // thread's first job is to write one, so that the game's first commit never starts a
    // fresh log. False, with error(), when the connections cannot be opened.
    bool Start();
    const std::string& error() const { return error_; }

    // Asks for a fold; returns at once. Ignored while one is under way.
    void Request();
    // Folds everything committed so far and restarts the log; returns when done. False when
    // the fold failed.
    bool FoldNow();

    // Game thread: a commit point has passed, whether or not it wrote anything. A restart is
    // timed right after one.
    void CommitPointPassed();
    // Game thread: the gate, held from the start to the end of each of its write transactions.
    std::unique_lock<std::mutex> EnterWrite();
    // Game thread, holding the gate: a transaction of its own was committed.
    void GameCommitted() { gameCommits_.fetch_add(1, std::memory_order_relaxed); }

    // Ends the thread after the step it is in and closes the connections.
    void Stop();

    // Times the log was restarted.
    std::uint64_t restarts() const { return restarts_.load(std::memory_order_relaxed); }
    // Why the last fold failed, once per run of failures (a fold that works ends the run);
    // empty when there is nothing new to say.
    std::string TakeFailure();

private:
    // The thread: firstOk is how its first job went.
    void Run(bool firstOk);
    bool Cycle();
    // shrink: also cut the log's file back to what the restart wrote.
    bool FoldAndRestart(bool shrink);
    bool Passive(int& log, int& folded);
    bool HoldLog();
    void ReleaseLog();
    bool RestartLog(bool shrink);
    void WaitForCommitPoint();
    bool GameWaiting();
    // Whether a restart started now, taking as long as the last ones, ends before the game's
    // next commit point, judged by the time between its last two.
    bool RestartFitsBeforeNextCommit();
    bool Fail(sqlite3* db, const std::string& what);
    bool Exec(sqlite3_stmt* statement);
    static int OnWalCommit(void* self, sqlite3* db, const char* name, int frames);

    std::string file_;
    std::string vfs_;
    std::string error_;
    sqlite3* folder_ = nullptr;  // folds and restarts
    sqlite3* holder_ = nullptr;  // holds a read inside the log during a fold
    sqlite3_stmt* holdBegin_ = nullptr;
    sqlite3_stmt* holdRead_ = nullptr;
    sqlite3_stmt* holdEnd_ = nullptr;
    sqlite3_stmt* restartBegin_ = nullptr;
    sqlite3_stmt* restartMark_ = nullptr;
    sqlite3_stmt* restartCommit_ = nullptr;
    int folderFrames_ = 0;
    std::chrono::steady_clock::duration restartTime_ = std::chrono::milliseconds(2);

    std::thread thread_;
    std::mutex gate_;
    std::atomic<std::uint64_t> gameCommits_{0};
    std::atomic<std::uint64_t> restarts_{0};

    // Everything below is guarded by mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;         // requests and stop, for the thread
    std::condition_variable done_;         // finished folds, for FoldNow
    std::condition_variable commitPoint_;  // commit points, while the thread times a restart
    bool requested_ = false;
    bool running_ = false;
    bool stop_ = false;
    bool gameWaiting_ = false;
    bool waitingForCommitPoint_ = false;
    std::uint64_t commitPoints_ = 0;
    std::chrono::steady_clock::time_point lastCommitPoint_{};
    std::chrono::steady_clock::duration commitPeriod_{};
    std::uint64_t started_ = 0;
    std::uint64_t finished_ = 0;
    bool lastFoldOk_ = true;
    bool firstFramePending_ = false;
    std::string failure_;
    bool failureReported_ = false;
    std::uint64_t retryAfterCommitPoint_ = 0;
};

}  // namespace engine
