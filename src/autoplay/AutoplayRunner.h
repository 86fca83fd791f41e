#pragma once

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/AutoplayBot.h"
#include "autoplay/MissionOutcome.h"

namespace engine {
class World;
}
namespace scenes {
struct SceneData;
}
namespace progress {
class ProgressStore;
}

namespace autoplay {

class MissionRecorder;

// What one autoplay run plays and on which store.
struct AutoplayOptions {
    std::vector<int> missions;        // in the order played
    std::optional<int> upgradeLevel;  // the equipped weapons' levels; absent: as a new player's
    std::uint64_t seed = 1;
    double frameTime = 1.0 / 60.0;  // game seconds a frame, fixed
    double timeLimit = 600.0;       // game seconds a mission may last before it counts as timed out
    // The store to play on, kept afterwards; empty: a fresh one in a temporary folder that is
    // deleted when the run ends.
    std::filesystem::path storeFile;
    // How the bot plays; its sight rules are the shooter kit's layers whatever this says.
    BotTuning tuning;
    // Set (by a signal handler) to end the run early: the mission being played is left at
    // the frame it had reached, its store committed and closed, and no further mission starts.
    const volatile std::sig_atomic_t* stop = nullptr;
};

// Plays missions with the bot, one after another on one store, at full speed and without a
// window. Each mission gets a world of its own with the systems the headless game has (store,
// controls, UI, a silent audio device, analytics into the run's folder, an opener that opens
// nothing) and a seed drawn from the run's seed and the mission number, so a mission plays the
// same alone or inside a range. The store is seeded as the game seeds a new player (the hub's
// first-run steps, the welcome reward, the tap-to-start hint already dismissed) and carries
// cash, stars and unlocks from one mission to the next.
class AutoplayRunner {
public:
    // The highest upgrade level a weapon's damage, magazine and range can reach.
    static constexpr int kMaxUpgradeLevel = 5;

    AutoplayRunner(AutoplayOptions options, std::shared_ptr<const scenes::SceneData> data);
    ~AutoplayRunner();
    AutoplayRunner(const AutoplayRunner&) = delete;
    AutoplayRunner& operator=(const AutoplayRunner&) = delete;

    // Plays every mission; empty error() when all were played.
    AutoplayReport Run();
    const std::string& error() const { return error_; }
    // Whether the stop flag ended the run before its last mission.
    bool stopped() const { return stopped_; }

    // The name every run's temporary folder starts with.
    static constexpr const char* kFolderPrefix = "final-shot-autoplay-";
    // Removes the temporary folders that runs killed on the way left under base: those whose
    // run lock nobody holds. A running run's folder, and anything not made by a run, is left.
    static void RemoveStaleFolders(const std::filesystem::path& base);

    // A fresh temporary folder of a run's own, its run lock held through lockFd (close it when
    // the run ends), after the folders of killed runs are cleared away; empty, with the reason
    // in error, when none can be made.
    static std::filesystem::path MakeRunFolder(int& lockFd, std::string& error);

    // The seed of mission n's world in a run with this seed.
    static std::uint64_t MissionSeed(std::uint64_t runSeed, int mission);
    // The first-run seeding of the hub and the welcome reward, then the upgrade levels; steps
    // already done in this store are left as they are.
    static void SeedPlayer(progress::ProgressStore& store, std::optional<int> upgradeLevel);

    // Gives a fresh world what the headless game has, the bot and a recorder of mission n, seeds
    // its store and loads the mission scene; each world.Step then plays one frame. nullptr,
    // with the reason in error, when the store cannot be used.
    static MissionRecorder* SetUpMission(engine::World& world, int mission,
                                         const AutoplayOptions& options,
                                         std::shared_ptr<const scenes::SceneData> data,
                                         const std::filesystem::path& folder, std::string& error);

private:
    MissionOutcome Play(int mission);

    AutoplayOptions options_;
    std::shared_ptr<const scenes::SceneData> data_;
    std::filesystem::path folder_;  // analytics, and the store when none was given
    bool ownFolder_ = false;
    bool stopped_ = false;
    int lockFd_ = -1;  // the run lock inside folder_, held for the whole run
    std::string error_;
};

}  // namespace autoplay
