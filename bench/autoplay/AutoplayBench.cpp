// One simulated frame of the largest mission with the bot playing it: the whole frame the
// headless game steps (input, the bot's look around, physics, enemies, weapons, the HUD, the
// store's commit), against the 16,667 µs a frame may take at 60 Hz.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "autoplay/AutoplayRunner.h"
#include "autoplay/MissionRecorder.h"
#include "data/ContentSet.h"
#include "platform/engine/World.h"
#include "scenes/GameScenes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::shared_ptr<const scenes::SceneData> Data() {
    static const auto data = scenes::SceneData::Load(FS_DATA_DIR);
    return data;
}

// The mission with the most enemies.
int LargestMission() {
    const auto& missions = Data()->content.missions().missions;
    return static_cast<int>(std::max_element(missions.begin(), missions.end(),
                                             [](const data::Mission& a, const data::Mission& b) {
                                                 return a.enemies.size() < b.enemies.size();
                                             }) -
                            missions.begin()) +
           1;
}

struct BotRun {
    explicit BotRun(int mission, const std::filesystem::path& folder)
        : world(engine::WorldOptions{7}) {
        autoplay::AutoplayOptions options;
        options.upgradeLevel = 5;
        options.storeFile = folder / "bench.db";
        std::string error;
        recorder =
            autoplay::AutoplayRunner::SetUpMission(world, mission, options, Data(), folder, error);
    }
    engine::World world;
    autoplay::MissionRecorder* recorder = nullptr;
};

void BM_LargestMissionFrameWithTheBot(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "final-shot-autoplay-bench";
    std::filesystem::create_directories(folder);
    const int mission = LargestMission();
    auto run = std::make_unique<BotRun>(mission, folder);
    // Past the set-up, into the fight.
    for (int i = 0; i < 120; ++i)
        run->world.Step(kFrame);
    for (auto _ : state) {
        run->world.Step(kFrame);
        if (run->recorder == nullptr || run->recorder->finished()) {
            // The mission ended: a fresh one, off the clock.
            state.PauseTiming();
            run.reset();
            std::filesystem::remove(folder / "bench.db");
            run = std::make_unique<BotRun>(mission, folder);
            for (int i = 0; i < 120; ++i)
                run->world.Step(kFrame);
            state.ResumeTiming();
        }
    }
    state.counters["mission"] = mission;
    run.reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LargestMissionFrameWithTheBot)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The game thread's own processor time: a frame's cost without the time a busy machine kept the
// thread waiting, so the spread shows the game's worst frames, not the neighbours'.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A whole bot mission with every frame timed on its own: the frames of the fight (enemies alive,
// the bot aiming and firing), the final shot's cinematic and the win panel, from the first frame
// after the scene loads to the recorded end. The figure is the whole mission's time; the counters
// give the spread a player feels: the median, the 99th percentile and the worst frame.
void BM_BotMissionFrameByFrame(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "final-shot-autoplay-frames-bench";
    const int mission = static_cast<int>(state.range(0));
    std::vector<double> frameUs;
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        BotRun run(mission, folder);
        frameUs.clear();
        double totalSeconds = 0.0;
        for (int f = 0; f < 60 * 60 * 5 && run.recorder != nullptr && !run.recorder->finished();
             ++f) {
            double start = ThreadSeconds();
            run.world.Step(kFrame);
            double took = ThreadSeconds() - start;
            totalSeconds += took;
            frameUs.push_back(took * 1e6);
        }
        state.SetIterationTime(totalSeconds);
    }
    std::filesystem::remove_all(folder);
    if (frameUs.empty()) return;
    // The first frames build the scene and start its components behind the tap-to-start panel:
    // reported on their own, left out of the spread of play.
    constexpr size_t kSetUpFrames = 3;
    if (frameUs.size() <= kSetUpFrames) return;
    state.counters["first_us"] = frameUs.front();
    state.counters["setup_us"] = frameUs[0] + frameUs[1] + frameUs[2];
    std::vector<double> play(frameUs.begin() + kSetUpFrames, frameUs.end());
    std::sort(play.begin(), play.end());
    auto at = [&](double q) { return play[static_cast<size_t>(q * double(play.size() - 1))]; };
    state.counters["frames"] = static_cast<double>(frameUs.size());
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["worst_us"] = play.back();
    state.counters["over_1ms"] = static_cast<double>(
        std::count_if(play.begin(), play.end(), [](double us) { return us > 1000.0; }));
}
BENCHMARK(BM_BotMissionFrameByFrame)
    ->Arg(1)
    ->Arg(12)
    ->Arg(29)
    ->Arg(30)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
