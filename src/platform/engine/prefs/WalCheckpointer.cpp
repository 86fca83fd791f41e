#include "platform/engine/prefs/WalCheckpointer.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <utility>

namespace engine {

namespace {

// Folds that run while the game keeps committing, each timed right after a game commit,
// before the game is held at the gate for the last one.
constexpr int kFreeRounds = 8;
// How long a restart waits for a game commit to time itself after; a game that has not
// committed for this long is not committing now.
constexpr auto kIdleGame = std::chrono::milliseconds(50);
// After a failed fold, requests are ignored for this many commit points (about a second).
constexpr std::uint64_t kRetryCommitPoints = 60;
// The restart's own commit rewrites the database's first page: one frame.
constexpr int kRestartFrames = 1;
// Sizes in the WAL file: its header, and the header of each frame.
constexpr std::uintmax_t kWalHeader = 32;
constexpr std::uintmax_t kFrameHeader = 24;

}  // namespace

WalCheckpointer::WalCheckpointer(std::string file, std::string vfs)
    : file_(std::move(file)), vfs_(std::move(vfs)) {}

WalCheckpointer::~WalCheckpointer() {
    Stop();
}

bool WalCheckpointer::Start() {
    auto open = [this](sqlite3*& db) {
        int rc = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE,
                                 vfs_.empty() ? nullptr : vfs_.c_str());
        if (rc != SQLITE_OK) {
            error_ = "cannot open '" + file_ + "' to fold its log: " +
                     (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
            return false;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 0);
        // The game's connection folds at quit, and only it knows whether the files are sound.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_wal_autocheckpoint(db, 0);
        return true;
    };
    auto prepare = [this](sqlite3* db, const char* sql, sqlite3_stmt*& out) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr) ==
                   SQLITE_OK ||
               Fail(db, "cannot prepare the folding of '" + file_ + "'");
    };
    // NORMAL: a fold flushes the log before copying it and the database before the log is
    // restarted, and the restart's commit flushes the fresh log's header; nothing more. The
    // log's file keeps its size when it is restarted in play (cutting a long file back takes
    // longer than a frame); it is cut back when the game waits for the fold anyway.
    const bool ready =
        open(folder_) && open(holder_) &&
        (sqlite3_exec(folder_, "PRAGMA synchronous=NORMAL; PRAGMA journal_size_limit=-1", nullptr,
                      nullptr, nullptr) == SQLITE_OK ||
         Fail(folder_, "cannot configure the folding of '" + file_ + "'")) &&
        prepare(holder_, "BEGIN", holdBegin_) &&
        prepare(holder_, "PRAGMA user_version", holdRead_) &&
        prepare(holder_, "COMMIT", holdEnd_) &&
        prepare(folder_, "BEGIN IMMEDIATE", restartBegin_) &&
        prepare(folder_, "PRAGMA user_version=0", restartMark_) &&
        prepare(folder_, "COMMIT", restartCommit_);
    if (!ready) {
        Stop();
        return false;
    }
    sqlite3_wal_hook(folder_, &WalCheckpointer::OnWalCommit, this);

    // A WAL that holds no frame (a store closed cleanly, or a new one) would make the game's
    // first commit start it: write its first frame here instead, before the game's first
    // transaction (which waits for it). A WAL that holds frames is appended to until it is long.
    std::error_code ec;
    const auto walSize = std::filesystem::file_size(file_ + "-wal", ec);
    firstFramePending_ = ec || walSize < kWalHeader + kFrameHeader;
    thread_ = std::thread([this] {
        bool ok = true;
        if (firstFramePending_) {
            {
                std::lock_guard<std::mutex> gate(gate_);
                ok = RestartLog(false);
            }
            std::lock_guard<std::mutex> lock(mutex_);
            firstFramePending_ = false;
            done_.notify_all();
        }
        Run(ok);
    });
    return true;
}

std::unique_lock<std::mutex> WalCheckpointer::EnterWrite() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return !firstFramePending_; });
    }
    return std::unique_lock<std::mutex>(gate_);
}

void WalCheckpointer::Request() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (requested_ || running_ || stop_ || commitPoints_ < retryAfterCommitPoint_) return;
        requested_ = true;
    }
    wake_.notify_one();
}

bool WalCheckpointer::FoldNow() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (stop_ || !thread_.joinable()) return false;
    requested_ = true;
    gameWaiting_ = true;
    const std::uint64_t wanted = started_ + 1;
    wake_.notify_one();
    commitPoint_.notify_one();
    done_.wait(lock, [&] { return stop_ || finished_ >= wanted; });
    gameWaiting_ = false;
    return finished_ >= wanted && lastFoldOk_;
}

void WalCheckpointer::CommitPointPassed() {
    const auto now = std::chrono::steady_clock::now();
    bool wake;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++commitPoints_;
        if (commitPoints_ > 1) commitPeriod_ = now - lastCommitPoint_;
        lastCommitPoint_ = now;
        wake = waitingForCommitPoint_;
    }
    if (wake) commitPoint_.notify_one();
}

void WalCheckpointer::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    done_.notify_all();
    commitPoint_.notify_all();
    if (thread_.joinable()) thread_.join();
    for (sqlite3_stmt** s :
         {&holdBegin_, &holdRead_, &holdEnd_, &restartBegin_, &restartMark_, &restartCommit_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    for (sqlite3** db : {&holder_, &folder_}) {
        sqlite3_close(*db);
        *db = nullptr;
    }
}

std::string WalCheckpointer::TakeFailure() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (failure_.empty() || failureReported_) return {};
    failureReported_ = true;
    return failure_;
}

void WalCheckpointer::Run(bool firstOk) {
    std::unique_lock<std::mutex> lock(mutex_);
    bool ok = firstOk;
    for (;;) {
        if (ok) {
            lastFoldOk_ = true;
            failure_.clear();
            failureReported_ = false;
        } else {
            lastFoldOk_ = false;
            failure_ = error_;
            retryAfterCommitPoint_ = commitPoints_ + kRetryCommitPoints;
        }
        done_.notify_all();
        wake_.wait(lock, [this] { return stop_ || requested_; });
        if (stop_) break;
        requested_ = false;
        running_ = true;
        ++started_;
        lock.unlock();
        ok = Cycle();
        lock.lock();
        running_ = false;
        ++finished_;
    }
}

bool WalCheckpointer::Cycle() {
    int log = 0, folded = 0;
    bool converged = false;
    std::uint64_t commitsBefore = 0;
    for (int round = 0;; ++round) {
        if (round > 0) {
            std::lock_guard<std::mutex> gate(gate_);
            bool gameWaiting;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                gameWaiting = gameWaiting_;
                if (stop_) {
                    ReleaseLog();
                    return true;
                }
            }
            // Everything is folded and the game has not committed since: restart now, while
            // the game is somewhere in its frame, unless its next commit is likely to come
            // before the restart is done.
            if (converged && gameCommits_.load(std::memory_order_relaxed) == commitsBefore &&
                (gameWaiting || RestartFitsBeforeNextCommit())) {
                ReleaseLog();
                return RestartLog(gameWaiting);
            }
            if (round > kFreeRounds || gameWaiting) return FoldAndRestart(gameWaiting);
        }
        if (round > 0) WaitForCommitPoint();
        {
            // Taken at a moment when the game is not committing, so that what the holder
            // reads and the commit count below agree.
            std::lock_guard<std::mutex> gate(gate_);
            // A commit point passed without a commit: the WAL is still all folded, and a read
            // begun now would not keep the game from restarting it. Restart it here instead,
            // right after the commit point.
            if (converged && gameCommits_.load(std::memory_order_relaxed) == commitsBefore) {
                ReleaseLog();
                return RestartLog(GameWaiting());
            }
            if (!HoldLog()) return false;
            commitsBefore = gameCommits_.load(std::memory_order_relaxed);
        }
        if (!Passive(log, folded)) {
            ReleaseLog();
            return false;
        }
        converged = log == folded;
    }
}

bool WalCheckpointer::FoldAndRestart(bool shrink) {
    ReleaseLog();
    int log = 0, folded = 0;
    if (!Passive(log, folded)) return false;
    if (log != folded) {
        error_ = "cannot fold all of the log of '" + file_ + "' (" + std::to_string(folded) +
                 " of " + std::to_string(log) + " frames)";
        return false;
    }
    return RestartLog(shrink);
}

bool WalCheckpointer::Passive(int& log, int& folded) {
    log = folded = 0;
    return sqlite3_wal_checkpoint_v2(folder_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &folded) ==
               SQLITE_OK ||
           Fail(folder_, "cannot fold the log of '" + file_ + "'");
}

bool WalCheckpointer::HoldLog() {
    ReleaseLog();
    if (Exec(holdBegin_) && Exec(holdRead_)) return true;
    Fail(holder_, "cannot read '" + file_ + "' while folding its log");
    ReleaseLog();
    return false;
}

void WalCheckpointer::ReleaseLog() {
    if (holder_ != nullptr && sqlite3_get_autocommit(holder_) == 0) Exec(holdEnd_);
}

bool WalCheckpointer::GameWaiting() {
    std::lock_guard<std::mutex> lock(mutex_);
    return gameWaiting_;
}

bool WalCheckpointer::RestartFitsBeforeNextCommit() {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto sinceCommit = std::chrono::steady_clock::now() - lastCommitPoint_;
    // A game that has not reached a commit point for this long is not committing now.
    if (commitPoints_ < 2 || sinceCommit > kIdleGame) return true;
    // A restart that takes most of a frame cannot be fitted in; holding it back would only
    // end in the last fold at the gate, which takes longer.
    return sinceCommit + restartTime_ < commitPeriod_ || 2 * restartTime_ > commitPeriod_;
}

bool WalCheckpointer::RestartLog(bool shrink) {
    const auto start = std::chrono::steady_clock::now();
    sqlite3_exec(folder_, shrink ? "PRAGMA journal_size_limit=0" : "PRAGMA journal_size_limit=-1",
                 nullptr, nullptr, nullptr);
    if (!(Exec(restartBegin_) && Exec(restartMark_) && Exec(restartCommit_))) {
        Fail(folder_, "cannot restart the log of '" + file_ + "'");
        if (sqlite3_get_autocommit(folder_) == 0)
            sqlite3_exec(folder_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    // The commit appends instead when something still reads inside the log.
    if (folderFrames_ > kRestartFrames) {
        error_ = "the log of '" + file_ + "' was folded but could not be restarted";
        return false;
    }
    restarts_.fetch_add(1, std::memory_order_relaxed);
    // Smoothed, so that one slow flush does not hold back the next restarts.
    restartTime_ = (3 * restartTime_ + (std::chrono::steady_clock::now() - start)) / 4;
    return true;
}

void WalCheckpointer::WaitForCommitPoint() {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::uint64_t seen = commitPoints_;
    waitingForCommitPoint_ = true;
    commitPoint_.wait_for(lock, kIdleGame,
                          [&] { return stop_ || gameWaiting_ || commitPoints_ != seen; });
    waitingForCommitPoint_ = false;
}

bool WalCheckpointer::Fail(sqlite3* db, const std::string& what) {
    error_ = what + ": " + (db != nullptr ? sqlite3_errmsg(db) : "no connection");
    return false;
}

bool WalCheckpointer::Exec(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

int WalCheckpointer::OnWalCommit(void* self, sqlite3*, const char*, int frames) {
    static_cast<WalCheckpointer*>(self)->folderFrames_ = frames;
    return SQLITE_OK;
}

}  // namespace engine
