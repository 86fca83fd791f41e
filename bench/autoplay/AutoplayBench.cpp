// One simulated frame of the largest mission with the bot playing it: the whole frame the
// headless game steps (input, the bot's look around, physics, enemies, weapons, the HUD, the
// store's commit), against the 16,667 µs a frame may take at 60 Hz.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>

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

}  // namespace
