#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/engine/prefs/Preferences.h"

namespace engine {
class World;
}

namespace progress {

// The game's one persistent store: every screen and component reads and writes its progress
// here, and it is the only thing that passes between scenes. It is a light handle on the
// world's engine::Preferences, made where it is needed:
//
//     progress::ProgressStore store(world());
//     store.Add(key::kCash, 150);
//
// An absent key reads as 0, 0.0 or the empty text; a key read with another type than it holds
// reads the same way. A value set is seen by the next read anywhere, in the same frame, and is
// written to disk at the end of the frame.
class ProgressStore {
public:
    static constexpr const char* kFileName = "progress.db";

    // The world's store. A world that was never given one gets a store in memory only, with
    // a message: nothing it holds survives the run.
    explicit ProgressStore(engine::World& world);

    // Gives the world its store, kept in file. Called once by the program (and by tests)
    // before the first scene loads; a second call keeps the first store.
    static engine::Preferences& Attach(engine::World& world, const std::filesystem::path& file,
                                       engine::PreferencesOptions options = {});
    // Where the store lives inside a data directory.
    static std::filesystem::path FileIn(const std::filesystem::path& dataDir) {
        return dataDir / kFileName;
    }

    int GetInt(std::string_view key, int defaultValue = 0) const {
        return prefs_->GetInt(key, defaultValue);
    }
    float GetFloat(std::string_view key) const { return prefs_->GetFloat(key); }
    std::string GetString(std::string_view key) const { return prefs_->GetString(key); }
    void SetInt(std::string_view key, int value) { prefs_->SetInt(key, value); }
    void SetFloat(std::string_view key, float value) { prefs_->SetFloat(key, value); }
    void SetString(std::string_view key, std::string_view value) { prefs_->SetString(key, value); }
    bool HasKey(std::string_view key) const { return prefs_->HasKey(key); }
    // Adds to a whole-number balance, stock or counter (a get and a set of the sum), stopping
    // at the integer's limits instead of wrapping round: a balance at its maximum stays at
    // its maximum whatever is won, and nothing becomes negative by being added to. Returns
    // the new value.
    int Add(std::string_view key, int amount);
    void DeleteAll() { prefs_->DeleteAll(); }

    engine::Preferences& preferences() { return *prefs_; }

private:
    engine::Preferences* prefs_;
};

}  // namespace progress
