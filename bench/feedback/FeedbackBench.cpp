// What the player's first hit of a mission costs on screen: the frame in which the damage shade
// and the hit mark first show, collected from the world and drawn to the end (glFinish) at
// 1280x720, against the same frame of a fresh mission with no hit. Each round loads the mission
// afresh (untimed), so the hit is always the mission's first.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "MissionBenchWorld.h"
#include "platform/desktop/IconRaster.h"
#include "platform/desktop/Renderer.h"
#include "platform/desktop/Window.h"
#include "platform/desktop/WorldFrameSource.h"
#include "platform/engine/ui/IconArt.h"
#include "platform/shooter/DamageInfo.h"
#include "platform/shooter/PlayerController.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFrame = 1.0f / 60.0f;

// range(0): 1 when the player is shot just before the timed frame, 0 for a calm frame.
void BM_FirstHitFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    desktop::WindowOptions options;
    options.vsync = false;
    std::string error;
    auto window = desktop::Window::Create(options, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    desktop::Renderer renderer;
    if (!renderer.Init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const bool hit = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            engine::World world;
            bench_support::PrepareMissionWorld(world, 2);
            world.scenes().LoadScene(scenes::GameScenes::kMission);
            desktop::WorldFrameSource source(world);
            desktop::RenderFrame frame;
            // The mission's first frames, as a player sees them after the loading screen.
            for (int i = 0; i < 20; ++i) {
                world.Step(kFrame);
                frame.Clear();
                source.Collect(frame, kWidth, kHeight);
                renderer.Draw(frame, kWidth, kHeight);
            }
            glFinish();
            auto* player = world.FindObjectOfType<shooter::PlayerController>();
            state.ResumeTiming();
            if (hit && player != nullptr) {
                shooter::DamageInfo shot;
                shot.amount = player->maximumHitPoints * 0.2f;
                shot.direction = engine::Vec3{-1.0f, 0.0f, 0.0f};
                player->ApplyDamage(shot);
            }
            world.Step(kFrame);
            frame.Clear();
            source.Collect(frame, kWidth, kHeight);
            renderer.Draw(frame, kWidth, kHeight);
            window->Swap();
            glFinish();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstHitFrame)->Arg(0)->Arg(1)->Iterations(8)->Unit(benchmark::kMillisecond);

// What a scene's first frame costs to collect, now that it paints every icon of the scene
// (shown or not) up front: range(0) is the scene (0 the menu, 1 the mission), range(1) is 1
// for the first frame after the load and 0 for the next one.
void BM_SceneFirstCollect(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    const bool first = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            engine::World world;
            bench_support::PrepareMissionWorld(world, 2);
            world.scenes().LoadScene(scene);
            world.Step(kFrame);
            desktop::WorldFrameSource source(world);
            desktop::RenderFrame frame;
            if (!first) source.Collect(frame, kWidth, kHeight);
            frame.Clear();
            state.ResumeTiming();
            source.Collect(frame, kWidth, kHeight);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneFirstCollect)
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// Painting the full-screen damage shade at the size the front end keeps it.
void BM_PaintDamageShade(benchmark::State& state) {
    const auto& shapes = engine::IconArt(engine::Icon::Vignette);
    for (auto _ : state)
        benchmark::DoNotOptimize(desktop::IconRaster::Paint(shapes, 256));
}
BENCHMARK(BM_PaintDamageShade)->Unit(benchmark::kMillisecond);

}  // namespace
