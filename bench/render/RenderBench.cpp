// A mission as the player sees it, drawn at 1280x720 on whatever GL the machine has (Mesa's
// software renderer under SDL's offscreen driver when there is no display): the frame collected
// from the world and drawn to the end (glFinish), at full scale and with the dynamic scale that
// holds 60 frames a second. Run it pinned to two cores with LP_NUM_THREADS=2 to see a small
// phone's budget.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>

#include "MissionBenchWorld.h"
#include "platform/desktop/DynamicResolution.h"
#include "platform/desktop/Renderer.h"
#include "platform/desktop/Window.h"
#include "platform/desktop/WorldFrameSource.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFrame = 1.0f / 60.0f;

// range(0): the mission; range(1): 1 with the dynamic scale, 0 at full scale; range(2): 1 on an
// OpenGL ES 3.0 context, as a phone has, 0 on OpenGL 3.3 core.
void BM_MissionOnScreen(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    desktop::WindowOptions options;
    options.vsync = false;
    options.gl = state.range(2) != 0 ? desktop::GlApi::Es3 : desktop::GlApi::Desktop;
    std::string error;
    auto window = desktop::Window::Create(options, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::World world;
    bench_support::PrepareMissionWorld(world, static_cast<int>(state.range(0)));
    world.scenes().LoadScene(scenes::GameScenes::kMission);
    for (int i = 0; i < 30; ++i)
        world.Step(kFrame);
    {
        desktop::Renderer renderer;
        if (!renderer.Init(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        desktop::WorldFrameSource source(world);
        desktop::RenderFrame frame;
        desktop::DynamicResolution resolution;
        const bool dynamic = state.range(1) != 0;
        renderer.SetTimeScene(dynamic);
        double scaleSum = 0.0;
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            frame.Clear();
            source.Collect(frame, kWidth, kHeight);
            renderer.Draw(frame, kWidth, kHeight);
            window->Swap();
            glFinish();
            std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            if (dynamic) {
                const double scene = renderer.stats().sceneSeconds;
                renderer.SetSceneScale(resolution.Next(scene, took.count() - scene));
            }
            scaleSum += renderer.sceneScale();
            state.PauseTiming();
            world.Step(kFrame);
            state.ResumeTiming();
        }
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
        state.counters["scale"] =
            scaleSum / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
        state.counters["drawCalls"] = renderer.stats().drawCalls;
    }
}
BENCHMARK(BM_MissionOnScreen)
    ->Args({29, 0, 0})
    ->Args({29, 1, 0})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({29, 0, 1})
    ->Args({29, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

}  // namespace
