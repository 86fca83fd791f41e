/*
 * Plays a career by stepping one world until the recorder, the menu bot, the day limit, the frame
 * budget or a stop request ends it. Run first prepares a temporary folder holding the progress
 * store and the analytics file, then adds the two bots ahead of the game's systems. After each
 * step the menu bot's notes go to the recorder, and the bot's state decides whether the clock
 * jumps ahead or the day closes. The folder has to outlive the world that keeps its files there.
 */
#include "autoplay/CareerRunner.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "autoplay/AutoplayRunner.h"
#include "autoplay/CareerBot.h"
#include "autoplay/CareerRecorder.h"
#include "platform/engine/World.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/HouseAds.h"
#include "platform/services/Launcher.h"
#include "platform/shooter/Layers.h"
#include "progress/ProgressStore.h"
#include "scenes/GameScenes.h"
#include "scenes/GameSystems.h"

namespace autoplay {

namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// The career's first evening: a fixed moment, so that equal seeds give equal careers.
constexpr std::chrono::sys_days kFirstDay{std::chrono::year{2027} / 3 / 1};
// The clock's UTC offset is set to zero in Run, so this is 18:00 both in UTC and in the world's
// local time.
constexpr hours kSessionStart{18};
// A day's session starts this long after the last one's: the daily bonus wants 24 whole hours.
constexpr auto kDayStep = hours(24) + minutes(1);
// Frames a career may take at most: far beyond thirty missions a day for every day allowed.
constexpr std::int64_t kFramesPerDay = 2'000'000;

// Fails each launch with a reason, so a link pressed in the game never leaves the simulated world.
class NoBrowser : public services::Launcher {
public:
    bool Launch(const std::string&, std::string& error) override {
        error = "a career run opens no browser";
        return false;
    }
};

}  // namespace

CareerRunner::CareerRunner(CareerOptions options, std::shared_ptr<const scenes::SceneData> data)
    : options_(std::move(options)), data_(std::move(data)) {}

CareerRunner::~CareerRunner() = default;

// Setup failures return early with only error_ set; stoppedBecause is filled in for runs that
// reached the frame loop.
CareerReport CareerRunner::Run() {
    CareerReport report;
    report.seed = options_.seed;
    report.policy = options_.policy;
    report.daysAllowed = options_.days;
    report.lastMission = std::clamp(options_.lastMission, 1, 30);
    // Checked before the folder is made, so a misspelt policy leaves nothing to tidy up.
    const std::optional<CareerPolicy> policy = CareerPolicy::Named(options_.policy);
    if (!policy) {
        error_ = "no spending policy is called '" + options_.policy + "'";
        return report;
    }
    int lockFd = -1;
    const std::filesystem::path folder = AutoplayRunner::MakeRunFolder(lockFd, error_);
    if (folder.empty()) return report;
    // Runs on each return below. The folder goes first and the descriptor is closed after it, so
    // the descriptor is held for as long as the folder exists. The error_code form reports a
    // failed removal instead of throwing out of a destructor.
    struct Cleanup {
        std::filesystem::path folder;
        int fd;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
            if (fd >= 0) ::close(fd);
        }
    } cleanup{folder, lockFd};

    {
        // Scoped to this inner block so that the world is destroyed before cleanup deletes the
        // files it uses.
        engine::World world(engine::WorldOptions{options_.seed});
        const std::filesystem::path storeFile = folder / progress::ProgressStore::kFileName;
        engine::Preferences& prefs = progress::ProgressStore::Attach(world, storeFile);
        using State = engine::Preferences::State;
        if (prefs.state() == State::Unavailable || prefs.state() == State::InUse) {
            error_ = "the progress store " + storeFile.string() + " cannot be used";
            return report;
        }
        engine::Clock& clock = world.clock();
        clock.SetUtcOffset(minutes(0));
        auto dayStart =
            std::chrono::sys_time<std::chrono::system_clock::duration>(kFirstDay) + kSessionStart;
        clock.Set(dayStart);

        // The caller's tuning is copied, but its sight layers are overwritten here. Props are
        // added to the blockers, so the mission bot treats an enemy behind one as hidden.
        BotTuning tuning = options_.tuning;
        tuning.sight.enemyLayer = shooter::layers::kEnemy;
        tuning.sight.blockers =
            shooter::layers::kSightBlockers | engine::LayerBit(shooter::layers::kProps);
        // Both hands go onto the screen before the controls latch the frame's input.
        world.AddSystem<AutoplayBot>(world, tuning);
        auto& bot = world.AddSystem<CareerBot>(world, *policy, options_.missionTimeLimit);
        scenes::GameSystems systems;
        systems.data = data_;
        // Written inside the run folder, so the analytics vanish with it when Run returns.
        systems.analytics = std::make_unique<services::JsonLinesSink>(folder / "analytics.jsonl");
        systems.launcher = std::make_unique<NoBrowser>();
        scenes::InstallGameSystems(world, std::move(systems));
        services::HouseAdSettings ads;
        ads.videoOutcome = services::HouseVideoOutcome::Finish;
        world.AddSystem<services::HouseAds>(world, ads);
        auto& recorder = world.AddSystem<CareerRecorder>(world, report, options_.lastMission);

        int day = 1;
        recorder.StartDay(day);
        world.scenes().LoadScene(scenes::GameScenes::kMenu);
        const float frame = static_cast<float>(options_.frameTime);
        // With 30 days this is 60,000,000 frames. At 1/60 second a frame, one day's 2,000,000 come
        // to about 9.3 game hours, well above a 3-hour session, so only a career that fails to
        // move on reaches it.
        const std::int64_t budget = kFramesPerDay * options_.days;
        // The session length is a floating-point number of hours; casting it to the clock's own
        // ticks lets it be added to dayStart and compared exactly.
        const auto session = std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double, std::ratio<3600>>(kSessionHours));
        for (std::int64_t f = 0;; ++f) {
            if (options_.stop != nullptr && *options_.stop != 0) {
                stopped_ = true;
                report.stoppedBecause = "stopped by a signal";
                break;
            }
            if (f >= budget) {
                error_ = "the career took more frames than its days allow";
                break;
            }
            world.Step(frame);
            // Notes are handed over before finished() is asked, so the frame's own news can end
            // the career. A finish is also tested before a stuck bot, so it wins if both fall in
            // one frame.
            recorder.Noted(bot.TakeNotes());
            if (recorder.finished()) {
                report.finished = true;
                break;
            }
            if (!bot.stuck().empty()) {
                error_ = "day " + std::to_string(day) + ": " + bot.stuck();
                break;
            }
            if (bot.waiting()) {
                // One frame skips 30 seconds and is recorded as 0.5 minutes, so a ten-minute wait
                // takes about 20 frames.
                clock.Advance(seconds(kWaitStepSeconds));
                recorder.Waited(kWaitStepSeconds / 60.0);
            }
            // The day is over once its hours are: the player puts the game down on the menu
            // (a mission being played is played to its end) and picks it up the next evening.
            if (bot.inMenu() && clock.Now() >= dayStart + session) {
                recorder.EndDay();
                // Using up the days is a normal ending, so error_ stays empty.
                if (day >= options_.days) {
                    report.stoppedBecause = "the days allowed ran out";
                    break;
                }
                ++day;
                // Counted from the last start, not from the current time, so a mission that
                // overran does not push later days back: day 1 starts at 18:00, day 2 at 18:01 and
                // day 30 at 18:29. The clock is set before the recorder and the menu start the
                // day, so both see the new date.
                dayStart += kDayStep;
                clock.Set(dayStart);
                recorder.StartDay(day);
                bot.NewSession();
                world.scenes().LoadScene(scenes::GameScenes::kMenu);
            }
        }
        recorder.EndDay();
        world.Shutdown();
    }
    // A reason already given is kept; otherwise the error doubles as the reason.
    if (!error_.empty() && report.stoppedBecause.empty()) report.stoppedBecause = error_;
    return report;
}

}  // namespace autoplay
