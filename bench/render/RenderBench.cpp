// A mission as the player sees it, drawn at 1280x720 on whatever GL the machine has (Mesa's
// software renderer under SDL's offscreen driver when there is no display): the frame collected
// from the world and drawn to the end (glFinish), at full scale and with the dynamic scale that
// holds 60 frames a second. Run it pinned to two cores with LP_NUM_THREADS=2 to see a small
// phone's budget; bench/render/compare-previous runs it beside an older build in one go.
//
// The third argument says which of the world's looks are drawn (bits: 1 shadows, 2 painted
// surfaces, 4 night lamps and glow, 8 rim light): the cost of each is the difference to the
// run with all of them.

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
constexpr int kAllLooks = 15;

desktop::RenderFeatures FeaturesOf(std::int64_t bits) {
    desktop::RenderFeatures f;
    f.shadows = (bits & 1) != 0;
    f.patterns = (bits & 2) != 0;
    f.nightLights = (bits & 4) != 0;
    f.rim = (bits & 8) != 0;
    return f;
}

// range(0): the mission; range(1): 1 with the dynamic scale, 0 at full scale; range(2): the
// looks drawn; range(3): 1 on an OpenGL ES 3.0 context, as a phone has, 0 on OpenGL 3.3 core.
void BM_MissionOnScreen(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    desktop::WindowOptions options;
    options.vsync = false;
    options.gl = state.range(3) != 0 ? desktop::GlApi::Es3 : desktop::GlApi::Desktop;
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
        renderer.SetFeatures(FeaturesOf(state.range(2)));
        desktop::WorldFrameSource source(world);
        desktop::RenderFrame frame;
        desktop::DynamicResolution resolution;
        const bool dynamic = state.range(1) != 0;
        renderer.SetTimeScene(dynamic);
        // The first frames paint the surfaces and compile the shaders: a scene load's cost,
        // not a frame's.
        for (int i = 0; i < 3; ++i) {
            frame.Clear();
            source.Collect(frame, kWidth, kHeight);
            renderer.Draw(frame, kWidth, kHeight);
            glFinish();
        }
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
        state.counters["shadowCasters"] = renderer.stats().shadowCasters;
    }
}
BENCHMARK(BM_MissionOnScreen)
    ->ArgNames({"mission", "dynamic", "looks", "es"})
    // The largest mission, by day: everything, then without each look in turn.
    ->Args({29, 0, kAllLooks, 0})
    ->Args({29, 1, kAllLooks, 0})
    ->Args({29, 0, kAllLooks & ~1, 0})
    ->Args({29, 0, kAllLooks & ~2, 0})
    ->Args({29, 0, 0, 0})
    ->Args({29, 1, 0, 0})
    // A night in the town, with and without its lamps.
    ->Args({10, 0, kAllLooks, 0})
    ->Args({10, 1, kAllLooks, 0})
    ->Args({10, 0, kAllLooks & ~4, 0})
    ->Args({1, 0, kAllLooks, 0})
    ->Args({1, 1, kAllLooks, 0})
    // The same frames on the phone's kind of context.
    ->Args({29, 0, kAllLooks, 1})
    ->Args({29, 1, kAllLooks, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

}  // namespace
