#pragma once

#include <chrono>
#include <filesystem>
#include <memory>

#include "TempDir.h"
#include "platform/engine/Engine.h"
#include "platform/engine/prefs/Preferences.h"

namespace testing_support {

struct TestWorldOptions {
    float frameTime = 1.0f / 60.0f;
    std::uint64_t seed = 12345;
    // 2026-01-01 12:00:00 UTC, with the local zone at UTC.
    engine::Clock::TimePoint clock = engine::Clock::TimePoint(std::chrono::seconds(1767268800));
    // The progress store. By default every TestWorld has its own, in a fresh temporary folder
    // removed with the world. Give a file to keep the store there across worlds (a restart),
    // or turn it off for a world with no store at all.
    bool store = true;
    std::filesystem::path storeFile{};
    engine::PreferencesOptions storeOptions{};
};

// A world for tests: a fixed frame time, a set wall clock at UTC, a seeded generator, a log
// that keeps its messages for inspection instead of printing them, and a progress store of its
// own in a temporary folder.
class TestWorld : public engine::World {
public:
    explicit TestWorld(TestWorldOptions options = {});
    ~TestWorld() override;

    float frameTime() const { return frameTime_; }
    void StepFrames(int n);
    // Steps whole frames until at least this much real time has passed.
    void StepSeconds(double seconds);
    // Loads a registered scene and runs the frame that performs the load.
    void LoadSceneNow(int index);

    const std::vector<std::string>& messages() const { return messages_; }
    bool Logged(std::string_view fragment) const;

    // The world's store (nullptr when turned off) and the file it keeps.
    engine::Preferences* store() const { return store_; }
    const std::filesystem::path& storeFile() const { return storeFile_; }

private:
    float frameTime_;
    engine::Preferences* store_ = nullptr;
    std::filesystem::path storeFile_;
    std::unique_ptr<TempDir> tempDir_;
    std::vector<std::string> messages_;
};

}  // namespace testing_support
