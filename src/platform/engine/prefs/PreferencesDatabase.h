#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/engine/prefs/PreferenceValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Clock;
class Log;
class WalCheckpointer;

// The preferences' file: one SQLite database in WAL mode holding a single table of
// (key, type, value, checksum) rows.
//
// Opening takes the file for this process alone, so a second running copy of the game is
// refused instead of writing over the first one's progress: a lock on a companion `.lock`
// file, taken before the store is looked at or created, so that two copies starting at once on
// a missing store never see each other's half-made file; and, behind it, SQLite's file layer
// that holds the database's lock for the whole run and keeps the WAL index in this process's
// memory (no -shm file), which lets a second connection of this process fold the WAL. A file that
// cannot be written (no rights, a read-only disk) is opened for reading only: its progress is read
// and nothing is ever written to it. Before anything is read into the game the file is checked:
// SQLite's integrity check, the file's application id, and a checksum on every row that catches a
// flipped byte SQLite's own check cannot see. A damaged file is never repaired or replaced in
// place: it is moved aside with its -wal and -shm companions under a `.corrupt-<UTC time>` name,
// reported, and a fresh file takes its place.
//
// Commits use WAL with synchronous=NORMAL: a commit survives the process being killed at any
// moment (only a power cut may lose the last ones) and costs no fsync. SQLite's automatic
// checkpoint, which stalls the commit that triggers it, is off: the WAL is folded back on a
// thread of the database's own (WalCheckpointer), and no commit of the owner ever starts a
// fresh WAL, the one kind of commit that flushes.
class PreferencesDatabase {
public:
    enum class OpenStatus {
        Opened,       // ready; every stored row has been handed over
        ReadOnly,     // every stored row has been handed over; the file cannot be written
        InUse,        // another running copy holds the file; it was not touched
        Unavailable,  // the file cannot be opened or created now (folder, disk, rights)
    };
    using RowSink = std::function<void(std::string key, PreferenceValue value)>;

    // vfs names the SQLite file layer to use; empty for the system's default.
    PreferencesDatabase(Log& log, const Clock& clock, std::filesystem::path file, std::string vfs);
    ~PreferencesDatabase();
    PreferencesDatabase(const PreferencesDatabase&) = delete;
    PreferencesDatabase& operator=(const PreferencesDatabase&) = delete;

    // Opens the file, creating it and its folder when absent; on Opened, every stored row has
    // gone to sink. Damage is handled inside (moved aside, reported once, fresh file).
    OpenStatus Open(const RowSink& sink);
    bool isOpen() const { return db_ != nullptr; }
    const std::filesystem::path& file() const { return file_; }

    // One write transaction: Begin, then any number of Put and Clear, then Commit. After any
    // of them fails, Abort rolls back and lastError() says why.
    bool Begin();
    bool Put(std::string_view key, const PreferenceValue& value);
    bool Clear();
    bool Commit();
    void Abort();

    // Folds the WAL into the database and restarts it; returns when done.
    bool Checkpoint();
    // Asks for the same in the background; returns at once.
    void RequestCheckpoint();
    // A commit point of the owner has passed (whether or not it wrote anything): background
    // work that must not meet a commit is timed after one.
    void CommitPointPassed();
    // Why a background fold failed, said once per run of failures; empty when there is
    // nothing new.
    std::string TakeCheckpointFailure();
    // Frames in the WAL after the owner's last commit.
    int walFrames() const { return walFrames_; }
    // Times the WAL was folded back and restarted.
    std::uint64_t walRestarts() const;
    const std::string& lastError() const { return lastError_; }

    // Closes the file; a clean close also removes the emptied WAL.
    void Close(bool clean = true);

private:
    enum class Inspection { Good, Empty, Damaged, InUse, Unavailable };

    // Takes the companion lock file; false when another running copy holds it. A folder where
    // no lock file can be made (read-only) leaves the store to SQLite's locking alone.
    bool Lock();
    bool OpenConnection(int flags, const std::string& name);
    OpenStatus OpenReadOnly(const RowSink& sink);
    Inspection Inspect(const RowSink& sink, std::string& problem, bool exclusive = true);
    bool CreateSchema();
    bool Configure();
    bool Prepare();
    // Starts the background folding; without it (it cannot open its connections) every fold
    // is made here, as Checkpoint does.
    void StartCheckpointer();
    bool CheckpointHere();
    void ReleaseGate();
    bool MoveAside(const std::string& problem);
    // Records what failed, with SQLite's reason, in lastError(); always false.
    bool Fail(std::string_view what);
    // Runs a prepared statement to its end; false on an error, with Fail left to say what.
    bool Step(sqlite3_stmt* statement);
    static int OnWalCommit(void* self, sqlite3* db, const char* name, int frames);

    Log& log_;
    const Clock& clock_;
    std::filesystem::path file_;
    std::string vfs_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    int walFrames_ = 0;
    int lockFd_ = -1;
    std::unique_ptr<WalCheckpointer> checkpointer_;
    // Held from Begin to Commit or Abort, so that the checkpointer's restart never meets a
    // transaction of ours.
    std::unique_lock<std::mutex> gate_;
    std::string lastError_;
};

}  // namespace engine
