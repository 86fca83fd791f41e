// The game thread's share of a frame on screen, without any GL: what it costs to turn a running
// mission into the list the renderer draws (the cameras' culled items with their meshes, the
// shadow casters, the lights, the interface), and the mission's own step. On a two-core phone
// every millisecond here is taken from the rasterizer's threads.
//
// The mission runs on between frames, off the clock, and starts again every ten seconds of
// play, so that the frames measured are those of the first seconds of a fight.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "MissionBenchWorld.h"
#include "platform/desktop/RenderFrame.h"
#include "platform/desktop/WorldFrameSource.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/render/SurfacePainter.h"
#include "platform/engine/ui/UiSystem.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFramesPerRun = 600;

class MissionOnScreen {
public:
    // Without a viewer the world runs as headless (nothing poses the soldiers).
    explicit MissionOnScreen(int mission, bool viewed = true) : mission_(mission), viewed_(viewed) {
        Start();
    }

    engine::World& world() { return *world_; }
    desktop::WorldFrameSource& source() { return *source_; }

    // One frame of play; past the run's length, a fresh mission.
    void Advance() {
        if (due())
            Start();
        else
            Step();
    }
    bool due() const { return frames_ >= kFramesPerRun; }
    void Step() {
        ++frames_;
        world_->Step(kFrame);
    }
    void Start() {
        source_.reset();
        world_ = std::make_unique<engine::World>();
        bench_support::PrepareMissionWorld(*world_, mission_);
        world_->scenes().LoadScene(scenes::GameScenes::kMission);
        for (int i = 0; i < 30; ++i)
            world_->Step(kFrame);
        frames_ = 0;
        if (!viewed_) return;
        source_ = std::make_unique<desktop::WorldFrameSource>(*world_);
        // The surfaces and icons are painted once, on the first sight of them.
        desktop::RenderFrame frame;
        source_->Collect(frame, kWidth, kHeight);
    }

private:
    int mission_;
    bool viewed_;
    int frames_ = 0;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<desktop::WorldFrameSource> source_;
};

void CountFrame(benchmark::State& state, const engine::RenderFrame& frame) {
    double items = 0, casters = 0, itemTriangles = 0, casterTriangles = 0;
    for (const engine::CameraView& v : frame.cameras) {
        items += static_cast<double>(v.items.size());
        casters += static_cast<double>(v.shadowCasters.size());
        for (const engine::DrawItem& d : v.items)
            itemTriangles += d.mesh->triangleCount();
        for (const engine::DrawItem& d : v.shadowCasters)
            casterTriangles += d.mesh->triangleCount();
    }
    state.counters["items"] = items;
    state.counters["casters"] = casters;
    // What llvmpipe's vertex stage takes on the game thread: the triangles of what is seen
    // (drawn again into the shadow map when they cast) and of the casters outside the view.
    state.counters["itemTriangles"] = itemTriangles;
    state.counters["casterTriangles"] = casterTriangles;
}

// The engine's culled lists for every camera.
void BM_BuildRenderFrame(benchmark::State& state) {
    MissionOnScreen run(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            engine::RenderSystem::Of(run.world()).BuildFrame({float(kWidth), float(kHeight)}));
        state.PauseTiming();
        run.Advance();
        state.ResumeTiming();
    }
    MissionOnScreen fresh(static_cast<int>(state.range(0)));
    auto& render = engine::RenderSystem::Of(fresh.world());
    CountFrame(state, render.BuildFrame({float(kWidth), float(kHeight)}));
    state.counters["renderers"] = render.rendererCount();
}
BENCHMARK(BM_BuildRenderFrame)->Arg(29)->Arg(10)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole collection the desktop renderer is handed: the culled lists turned into draws with
// their looks, the lights and the interface.
void BM_CollectMissionFrame(benchmark::State& state) {
    MissionOnScreen run(static_cast<int>(state.range(0)));
    desktop::RenderFrame frame;
    for (auto _ : state) {
        frame.Clear();
        run.source().Collect(frame, kWidth, kHeight);
        state.PauseTiming();
        run.Advance();
        state.ResumeTiming();
    }
    state.counters["draws"] = static_cast<double>(frame.draws.size());
    state.counters["ui"] = static_cast<double>(frame.ui.size());
}
BENCHMARK(BM_CollectMissionFrame)->Arg(29)->Arg(10)->Arg(1)->Unit(benchmark::kMicrosecond);

// The interface's share alone: the HUD's widgets placed on the screen.
void BM_MissionHudDrawList(benchmark::State& state) {
    MissionOnScreen run(static_cast<int>(state.range(0)));
    std::size_t items = 0;
    for (auto _ : state) {
        items = run.world().FindSystem<engine::UiSystem>()->DrawList().size();
        state.PauseTiming();
        run.Advance();
        state.ResumeTiming();
    }
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_MissionHudDrawList)->Arg(29)->Unit(benchmark::kMicrosecond);

// The mission's own step: behaviours, physics and animation; range(1) 1 with the world on
// screen, 0 headless.
void BM_MissionStep(benchmark::State& state) {
    MissionOnScreen run(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        if (run.due()) {
            state.PauseTiming();
            run.Start();
            state.ResumeTiming();
        }
        run.Step();
    }
}
BENCHMARK(BM_MissionStep)
    ->ArgNames({"mission", "viewed"})
    ->Args({29, 1})
    ->Args({29, 0})
    ->Unit(benchmark::kMicrosecond);

// A mission from nothing to its first collected frame: the scene built from data, its first
// step, and the first collection of the player's view, which paints every surface pattern
// that view shows: the game thread's part of loading (the upload to the GPU comes after).
void BM_MissionLoadToFirstFrame(benchmark::State& state) {
    const int mission = static_cast<int>(state.range(0));
    std::size_t draws = 0;
    for (auto _ : state) {
        auto world = std::make_unique<engine::World>();
        bench_support::PrepareMissionWorld(*world, mission);
        world->scenes().LoadScene(scenes::GameScenes::kMission);
        world->Step(kFrame);
        // The first half second of play is play, not loading; by its end the player's view
        // and the interface stand as the player first sees them.
        state.PauseTiming();
        for (int i = 1; i < 30; ++i)
            world->Step(kFrame);
        state.ResumeTiming();
        auto source = std::make_unique<desktop::WorldFrameSource>(*world);
        desktop::RenderFrame frame;
        source->Collect(frame, kWidth, kHeight);
        draws = frame.draws.size();
        // Tearing the world down is not part of the load.
        state.PauseTiming();
        source.reset();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["draws"] = static_cast<double>(draws);
}
BENCHMARK(BM_MissionLoadToFirstFrame)->Arg(29)->Arg(1)->Unit(benchmark::kMillisecond);

// Painting one surface pattern at the size the renderer keeps it.
void BM_PaintSurfacePattern(benchmark::State& state) {
    const auto pattern = static_cast<engine::SurfacePattern>(state.range(0));
    state.SetLabel(std::string(engine::SurfacePatternName(pattern)));
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::SurfacePainter::Paint(pattern));
}
BENCHMARK(BM_PaintSurfacePattern)
    ->DenseRange(1, engine::kSurfacePatternCount - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
