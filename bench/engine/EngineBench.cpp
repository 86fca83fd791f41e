/*
 * Measures the engine's frame loop, task scheduling and tag lookups in small worlds built from
 * code. The frame and lookup benchmarks fill their World before the timed loop, and the frame ones
 * also take one untimed step, so set-up and first-frame work stay out of the figure. The
 * short-task benchmark instead builds and destroys its world inside the loop, so that cost counts.
 */
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"

using engine::Component;
using engine::World;

namespace {

struct Spinner : Component {
    void Update() override {
        // Scaled by the frame's delta: at 1/60 s a step turns 90 / 60 = 1.5, so the transform
        // changes on every measured frame.
        transform().Rotate(engine::math::kUp, 90.0f * world().time().deltaTime(),
                           engine::Space::Self);
    }
};

// One frame of 1,000 active objects, each turning its transform in Update.
void BM_FrameOf1000Spinners(benchmark::State& state) {
    World world;
    for (int i = 0; i < 1000; ++i)
        world.CreateObject("spinner")->AddComponent<Spinner>();
    world.Step(1.0f / 60.0f);
    for (auto _ : state)
        world.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameOf1000Spinners)->Unit(benchmark::kMicrosecond);

struct Sleeper : Component {
    // At 1/60 s a step this wait spans 60 million frames, so no task comes due while the benchmark
    // runs and the count stays at 10,000.
    engine::Task Sleep() { co_await engine::WaitSeconds(1e6); }
};

// One frame with 10,000 tasks waiting on game time.
void BM_FrameWith10000SleepingTasks(benchmark::State& state) {
    World world;
    auto* s = world.CreateObject("sleeper")->AddComponent<Sleeper>();
    for (int i = 0; i < 10000; ++i)
        s->StartTask(s->Sleep());
    world.Step(1.0f / 60.0f);
    for (auto _ : state)
        world.Step(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWith10000SleepingTasks)->Unit(benchmark::kMicrosecond);

// Starting (and finishing) 10,000 tasks that each wait a little game time.
void BM_TenThousandShortTasks(benchmark::State& state) {
    for (auto _ : state) {
        World world;
        auto* s = world.CreateObject("sleeper")->AddComponent<Sleeper>();
        struct Short : Component {
            engine::Task Run(double t) { co_await engine::WaitSeconds(t); }
        };
        auto* sh = world.CreateObject("short")->AddComponent<Short>();
        for (int i = 0; i < 10000; ++i)
            sh->StartTask(sh->Run(0.001 * (i % 500)));
        // The longest wait is 0.001 * 499 = 0.499 s, and 31 steps advance about 0.517 s; longer
        // waits would need more steps for every task to finish.
        for (int f = 0; f < 31; ++f)
            world.Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_TenThousandShortTasks)->Unit(benchmark::kMillisecond);

// FindWithTag among 10,000 objects, where the one tagged object is the newest.
void BM_FindWithTagAmong10000(benchmark::State& state) {
    World world;
    for (int i = 0; i < 9999; ++i)
        world.CreateObject("prop")->SetTag(i % 2 ? "Prop" : "Untagged");
    // Must be created after the other 9,999, or it is no longer the newest object.
    world.CreateObject("camera")->SetTag("MainCamera");
    for (auto _ : state)
        benchmark::DoNotOptimize(world.FindWithTag("MainCamera"));
}
BENCHMARK(BM_FindWithTagAmong10000);

// FindGameObjectsWithTag returning 5,000 of 10,000 objects.
void BM_FindAllWithTagAmong10000(benchmark::State& state) {
    World world;
    for (int i = 0; i < 10000; ++i)
        world.CreateObject("enemy")->SetTag(i % 2 ? "Enemy" : "Prop");
    for (auto _ : state)
        benchmark::DoNotOptimize(world.FindGameObjectsWithTag("Enemy"));
}
BENCHMARK(BM_FindAllWithTagAmong10000)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
struct Idle : Component {
    int n = 0;
    // The write to n gives Update an effect at almost no cost.
    void Update() override { ++n; }
};
// The frame loop's own cost: 1,000 components whose Update does almost nothing.
void BM_FrameOf1000IdleUpdates(benchmark::State& state) {
    World world;
    for (int i = 0; i < 1000; ++i)
        world.CreateObject("idle")->AddComponent<Idle>();
    world.Step(1.0f / 60.0f);
    for (auto _ : state)
        world.Step(1.0f / 60.0f);
}
BENCHMARK(BM_FrameOf1000IdleUpdates)->Unit(benchmark::kMicrosecond);
}  // namespace
