// The mission scene's cost: building it for one mission (the loading screen's hidden work) and
// one frame of play with the mission's enemies, physics and controller running.

#include <benchmark/benchmark.h>

#include "MissionBenchWorld.h"
#include "platform/engine/World.h"
#include "scenes/GameScenes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A world like the program's, with an in-memory store, on the given mission.
struct MissionRun {
    explicit MissionRun(int mission) { bench_support::PrepareMissionWorld(world, mission); }
    engine::World world;
};

void BM_BuildMissionScene(benchmark::State& state) {
    MissionRun run(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        run.world.scenes().LoadScene(scenes::GameScenes::kMission);
        run.world.Step(kFrame);  // the load at the frame's end
        run.world.Step(kFrame);  // the set-up
    }
    state.counters["objects"] = run.world.objectCount();
}
BENCHMARK(BM_BuildMissionScene)->Arg(1)->Arg(12)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_MissionFrame(benchmark::State& state) {
    MissionRun run(static_cast<int>(state.range(0)));
    run.world.scenes().LoadScene(scenes::GameScenes::kMission);
    for (int i = 0; i < 10; ++i)
        run.world.Step(kFrame);
    for (auto _ : state)
        run.world.Step(kFrame);
}
BENCHMARK(BM_MissionFrame)->Arg(1)->Arg(12)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
