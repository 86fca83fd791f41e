#include "autoplay/AutoplayRunner.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "autoplay/MissionRecorder.h"
#include "platform/engine/World.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/Launcher.h"
#include "platform/shooter/Layers.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"
#include "progress/Seeding.h"
#include "scenes/GameScenes.h"
#include "scenes/GameSystems.h"

namespace autoplay {

namespace {

namespace key = progress::key;

// A bot never follows a link: the rating prompt's and the win panel's addresses go nowhere.
class NoBrowser : public services::Launcher {
public:
    bool Launch(const std::string&, std::string& error) override {
        error = "an autoplay run opens no browser";
        return false;
    }
};

constexpr const char* kRunLock = "run.lock";

std::filesystem::path TemporaryBase() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    return ec ? std::filesystem::path("/tmp") : base;
}

// A fresh folder of the run's own under base, holding its run lock, or empty. The lock is made
// under another name, locked, and only then given its own name, so a run lock that can be
// seen is always held while its run lives: another run's clean-up never takes a folder
// being set up for a dead one.
std::filesystem::path MakeTemporaryFolder(const std::filesystem::path& base, int& lockFd,
                                          std::string& error) {
    std::string pattern = (base / (std::string(AutoplayRunner::kFolderPrefix) + "XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a temporary folder under " + base.string();
        return {};
    }
    const std::filesystem::path folder = pattern;
    const std::filesystem::path making = folder / "run.lock.new";
    lockFd = ::open(making.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    std::error_code ec;
    if (lockFd < 0 || ::flock(lockFd, LOCK_EX | LOCK_NB) != 0 ||
        (std::filesystem::rename(making, folder / kRunLock, ec), ec)) {
        error = "cannot lock the temporary folder " + folder.string();
        if (lockFd >= 0) ::close(lockFd);
        lockFd = -1;
        std::filesystem::remove_all(folder, ec);
        return {};
    }
    return folder;
}
// The largest frame count a mission can need: its time limit, the slowest motion the game
// uses stretched over it, and the result panel's tail.
std::int64_t FrameBudget(const AutoplayOptions& o) {
    return static_cast<std::int64_t>(o.timeLimit / o.frameTime) * 4 + 10000;
}

}  // namespace

AutoplayRunner::AutoplayRunner(AutoplayOptions options,
                               std::shared_ptr<const scenes::SceneData> data)
    : options_(std::move(options)), data_(std::move(data)) {}

AutoplayRunner::~AutoplayRunner() {
    if (ownFolder_) {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    if (lockFd_ >= 0) ::close(lockFd_);
}

void AutoplayRunner::RemoveStaleFolders(const std::filesystem::path& base) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kFolderPrefix, 0) != 0 || !entry.is_directory(ec)) continue;
        const int fd = ::open((entry.path() / kRunLock).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        // Held by nobody: its run was killed before it could clean up.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) std::filesystem::remove_all(entry.path(), ec);
        ::close(fd);
    }
}

std::filesystem::path AutoplayRunner::MakeRunFolder(int& lockFd, std::string& error) {
    const std::filesystem::path base = TemporaryBase();
    RemoveStaleFolders(base);
    return MakeTemporaryFolder(base, lockFd, error);
}

std::uint64_t AutoplayRunner::MissionSeed(std::uint64_t runSeed, int mission) {
    // splitmix64 of the pair: neighbouring seeds and missions give unrelated worlds.
    std::uint64_t z = runSeed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(mission);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void AutoplayRunner::SeedPlayer(progress::ProgressStore& store, std::optional<int> upgradeLevel) {
    if (progress::OfferStartReward(store)) progress::CollectStartReward(store);
    progress::SeedSpin(store);
    progress::SeedPrimaryWeapons(store);
    progress::SeedSecondaryWeapons(store);
    progress::SeedMouseSensitivity(store);
    // A returning player has tapped the first mission's hint away.
    store.SetInt(key::kTutorialOnce, 1);
    if (!upgradeLevel) return;
    const int level = std::clamp(*upgradeLevel, 1, kMaxUpgradeLevel);
    for (std::string_view slot : {key::kPrimaryWeapon, key::kSecondaryWeapon}) {
        const int weapon = store.GetInt(slot);
        if (weapon < 1 || weapon > 10) continue;
        store.SetInt(key::DamageLevel(weapon), level);
        store.SetInt(key::MagazineLevel(weapon), level);
        store.SetInt(key::RangeLevel(weapon), level);
        // Burst is bought once (0 or 1); any upgrade level includes it.
        store.SetInt(key::Burst(weapon), 1);
    }
}

AutoplayReport AutoplayRunner::Run() {
    AutoplayReport report;
    report.seed = options_.seed;
    report.upgradeLevel = options_.upgradeLevel;
    folder_ = MakeRunFolder(lockFd_, error_);
    if (folder_.empty()) return report;
    ownFolder_ = true;
    if (options_.storeFile.empty())
        options_.storeFile = folder_ / progress::ProgressStore::kFileName;
    for (int mission : options_.missions) {
        MissionOutcome outcome = Play(mission);
        // A mission cut off half-way has no outcome to report.
        if (stopped_) break;
        report.missions.push_back(std::move(outcome));
        if (!error_.empty()) break;
    }
    return report;
}

MissionRecorder* AutoplayRunner::SetUpMission(engine::World& world, int mission,
                                              const AutoplayOptions& options,
                                              std::shared_ptr<const scenes::SceneData> data,
                                              const std::filesystem::path& folder,
                                              std::string& error) {
    engine::Preferences& prefs = progress::ProgressStore::Attach(world, options.storeFile);
    using State = engine::Preferences::State;
    if (prefs.state() == State::Unavailable || prefs.state() == State::InUse) {
        error = "the progress store " + options.storeFile.string() + " cannot be used";
        return nullptr;
    }
    BotTuning tuning = options.tuning;
    tuning.sight.enemyLayer = shooter::layers::kEnemy;
    tuning.sight.blockers =
        shooter::layers::kSightBlockers | engine::LayerBit(shooter::layers::kProps);
    // The bot's hand goes onto the controls before they latch the frame's input.
    world.AddSystem<AutoplayBot>(world, tuning);
    scenes::GameSystems systems;
    systems.data = std::move(data);
    systems.analytics = std::make_unique<services::JsonLinesSink>(folder / "analytics.jsonl");
    systems.launcher = std::make_unique<NoBrowser>();
    scenes::InstallGameSystems(world, std::move(systems));

    progress::ProgressStore store(world);
    SeedPlayer(store, options.upgradeLevel);
    store.SetInt(key::kLevelCount, mission);
    auto& recorder = world.AddSystem<MissionRecorder>(world, mission, options.timeLimit);
    world.scenes().LoadScene(scenes::GameScenes::kMission);
    return &recorder;
}

MissionOutcome AutoplayRunner::Play(int mission) {
    engine::World world(engine::WorldOptions{MissionSeed(options_.seed, mission)});
    MissionRecorder* recorder = SetUpMission(world, mission, options_, data_, folder_, error_);
    if (recorder == nullptr) {
        MissionOutcome refused;
        refused.mission = mission;
        refused.result = MissionResult::Refused;
        return refused;
    }
    const float frame = static_cast<float>(options_.frameTime);
    const std::int64_t budget = FrameBudget(options_);
    for (std::int64_t f = 0; f < budget && !recorder->finished(); ++f) {
        if (options_.stop != nullptr && *options_.stop != 0) {
            stopped_ = true;
            break;
        }
        world.Step(frame);
    }
    MissionOutcome outcome = recorder->outcome();
    world.Shutdown();
    return outcome;
}

}  // namespace autoplay
