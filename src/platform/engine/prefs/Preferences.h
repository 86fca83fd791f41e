#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/System.h"
#include "platform/engine/prefs/PreferenceValue.h"

namespace engine {

class Clock;
class Log;
class PreferencesDatabase;
class World;

struct PreferencesOptions {
    // The SQLite file layer to use; empty for the system's default. Tests name a
    // fault-injecting one here.
    std::string vfs{};
    // While the file cannot be opened, another attempt is made after this many frames (and at
    // every scene load and at quit).
    int reopenIntervalFrames = 120;
    // A WAL longer than this is folded back in the background even without a scene load, so
    // that a long session cannot grow the file without bound; a commit that finds it twice as
    // long (the disk cannot keep up) waits for the fold.
    int walFrameLimit = 4096;
};

// The engine's key-value store: 32-bit integers, 32-bit floats and UTF-8 texts under
// case-sensitive keys, read from memory and kept in one file.
//
// Every read is answered from memory. A key that was never written reads as the default (0,
// 0.0 or the empty text); a key read as another type than it holds also reads as the default,
// while HasKey still sees it. A set that leaves a key as it was (same type, same value, floats
// compared bit for bit) changes nothing and writes nothing, so keys rewritten every frame cost
// nothing.
//
// Changed keys are written to the file in one transaction at the end of every frame that
// changed something, at every scene load and at quit; the WAL is folded back into the file
// at scene loads, at quit, and in the background whenever it grows long, so that no frame
// waits for a flush to the disk. Nothing here fails the game: when the file is damaged it is
// moved aside and a fresh one started; when it is held by another running copy this store
// works from memory and never writes to it; when it can be read but not written (no rights,
// a read-only disk) its progress is read, play goes on from memory and that is said once;
// when writing fails (disk full, I/O error) the failure is reported once, the changes stay
// pending in memory, and every later commit point tries again until they are all written.
//
// A file that cannot be opened at start is tried again at commit points. What the game set
// meanwhile was decided without the file's progress (a new player's first-run seeding, a
// balance counted up from 0), so when the file opens at last its stored values win, and only
// keys it does not hold keep what was set meanwhile.
class Preferences : public System {
public:
    enum class State {
        MemoryOnly,   // no file was asked for
        Saved,        // the file is open and writing works
        Failing,      // the file is open but the last commit failed; changes are pending
        Unavailable,  // the file cannot be opened now; retried at commit points
        InUse,        // another running copy holds the file; never written this run
        ReadOnly,     // the file was read but cannot be written; never written this run
    };

    // A store that lives in memory only and ends with the world.
    explicit Preferences(World& world);
    // A store kept in file (created with its folder when absent).
    Preferences(World& world, std::filesystem::path file, PreferencesOptions options = {});
    ~Preferences() override;
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // Whether any value, of any type, is stored under the key.
    bool HasKey(std::string_view key) const;
    // Every key with its value, in key order (for dumps and tools).
    std::vector<std::pair<std::string, PreferenceValue>> Entries() const;
    // Removes every key.
    void DeleteAll();

    // Writes every pending change now, in one transaction. True when nothing is left pending.
    bool Commit();

    State state() const { return state_; }
    const std::filesystem::path& file() const { return file_; }
    int keyCount() const { return static_cast<int>(table_.size()); }
    // Keys changed since the last successful commit (a pending delete-all counts as one).
    int pendingCount() const;
    // Transactions written to the file so far.
    std::uint64_t commitCount() const { return commits_; }
    // Times the file's WAL was folded back and restarted so far.
    std::uint64_t walRestarts() const;

    void EndFrame() override;
    void SceneLoaded() override;
    void Shutdown() override;

private:
    struct Entry {
        PreferenceValue value;
        bool dirty = false;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Table = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    template <class T>
    const T* Find(std::string_view key) const;
    void Set(std::string_view key, PreferenceValue value);
    bool CommitPending();
    bool TryOpen();
    bool Write();
    void ReportFailure(const std::string& reason);
    void ReportRecovery();

    Log& log_;
    std::filesystem::path file_;
    PreferencesOptions options_;
    std::unique_ptr<PreferencesDatabase> db_;
    State state_ = State::MemoryOnly;
    Table table_;
    // The changed entries in the order they first changed. Pointers into the table stay valid
    // across rehashing; only DeleteAll removes entries, and it clears this list too.
    std::vector<Table::value_type*> dirty_;
    bool clearPending_ = false;
    bool failureReported_ = false;
    int framesUntilReopen_ = 0;
    std::uint64_t commits_ = 0;
    bool shutDown_ = false;
};

}  // namespace engine
