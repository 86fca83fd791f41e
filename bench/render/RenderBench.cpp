// A mission as the player sees it, drawn at 1280x720 on whatever GL the machine has (Mesa's
// software renderer under SDL's offscreen driver when there is no display): the frame collected
// from the world and drawn to the end (glFinish), at full scale and with the dynamic scale that
// holds 60 frames a second. Run it pinned to two cores with LP_NUM_THREADS=2 to see a small
// phone's budget; bench/render/compare-previous runs it beside an older build in one go.
//
// The third argument says which of the world's looks are drawn (bits: 1 shadows, 2 painted
// surfaces, 4 night lamps and glow, 8 rim light, 16 the interface): the cost of each is the
// difference to the run with all of them. Bit 32 has every draw carry all of its camera's
// lamps, reaching it or not, as they did before each draw took only those that reach it; bit
// 64 cuts draws by their lamps wherever a lamp can be left out, whatever the extra draws cost.
// Bit 128 draws the interface item by item every frame instead of keeping what stands still, as
// it was drawn before it kept layers. The fifth has the player sweep his view from side to side
// as a thumb on the look pad does, so that the view, what it sees and the sun's shadow map
// change every frame, as they do in play; without it only the soldiers move (they breathe).

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "MissionBenchWorld.h"
#include "platform/desktop/DynamicResolution.h"
#include "platform/desktop/Renderer.h"
#include "platform/desktop/Window.h"
#include "platform/desktop/WorldFrameSource.h"
#include "platform/touch/Controls.h"
#include "platform/touch/InputMap.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kAllLooks = 31;
constexpr int kUiLook = 16;
constexpr int kEveryLamp = 32;
constexpr int kEveryCut = 64;
constexpr int kUiItemByItem = 128;
// The turning player: pad pixels a frame (about 35 degrees a second), and frames before he
// turns back, swinging about the view the mission starts with so that he sees what it shows.
constexpr float kTurnPixels = 3.0f;
constexpr int kTurnFrames = 30;

desktop::RenderFeatures FeaturesOf(std::int64_t bits) {
    desktop::RenderFeatures f;
    f.shadows = (bits & 1) != 0;
    f.patterns = (bits & 2) != 0;
    f.nightLights = (bits & 4) != 0;
    f.rim = (bits & 8) != 0;
    return f;
}

// The 1280x720 window the frames are drawn in, on SDL's offscreen driver when there is no
// display; none (and the benchmark skipped with the reason) when it cannot be opened.
std::unique_ptr<desktop::Window> OpenWindow(benchmark::State& state, desktop::GlApi gl) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    desktop::WindowOptions options;
    options.vsync = false;
    options.gl = gl;
    std::string error;
    auto window = desktop::Window::Create(options, error);
    if (!window) state.SkipWithError(error.c_str());
    return window;
}

// range(0): the mission; range(1): 1 with the dynamic scale, 0 at full scale, 2 to 99 held at
// that many per cent (what a frame costs at the scale the dynamic one settles at, without its
// choice moving the figure); range(2): the looks drawn; range(3): 1 on an OpenGL ES 3.0 context, as
// a phone has, 0 on OpenGL 3.3 core; range(4): 1 with the player turning.
void BM_MissionOnScreen(benchmark::State& state) {
    auto window =
        OpenWindow(state, state.range(3) != 0 ? desktop::GlApi::Es3 : desktop::GlApi::Desktop);
    if (!window) return;
    std::string error;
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
        using Cuts = desktop::Renderer::LampCuts;
        renderer.SetLampCuts((state.range(2) & kEveryLamp) != 0  ? Cuts::None
                             : (state.range(2) & kEveryCut) != 0 ? Cuts::Every
                                                                 : Cuts::Paying);
        renderer.SetKeepUi((state.range(2) & kUiItemByItem) == 0);
        desktop::WorldFrameSource source(world);
        desktop::RenderFrame frame;
        desktop::DynamicResolution resolution;
        const bool dynamic = state.range(1) == 1;
        if (state.range(1) >= 2)
            renderer.SetSceneScale(static_cast<float>(state.range(1)) / 100.0f);
        renderer.SetTimeScene(dynamic);
        // The first frames paint the surfaces and compile the shaders: a scene load's cost,
        // not a frame's.
        for (int i = 0; i < 3; ++i) {
            frame.Clear();
            source.Collect(frame, kWidth, kHeight);
            renderer.Draw(frame, kWidth, kHeight);
            glFinish();
        }
        const bool withUi = (state.range(2) & kUiLook) != 0;
        const bool turning = state.range(4) != 0;
        touch::Controls* controls = touch::Controls::Of(world);
        if (turning && controls == nullptr) {
            state.SkipWithError("the mission has no touch controls to turn with");
            return;
        }
        double scaleSum = 0.0, turned = 0.0, collectSum = 0.0, shadowDrawn = 0.0;
        double shadowTriangles = 0.0, uiShown = 0.0, uiDrawn = 0.0;
        std::int64_t shadowRedraws = 0, shadowWhole = 0, frames = 0;
        engine::Quat lastView{1, 0, 0, 0};
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            frame.Clear();
            source.Collect(frame, kWidth, kHeight);
            if (!withUi) frame.ui.clear();
            const auto collected = std::chrono::steady_clock::now();
            renderer.Draw(frame, kWidth, kHeight);
            window->Swap();
            glFinish();
            collectSum += std::chrono::duration<double>(collected - start).count();
            std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            if (dynamic) {
                const double scene = renderer.stats().sceneSeconds;
                renderer.SetSceneScale(resolution.Next(scene, took.count() - scene));
            }
            scaleSum += renderer.sceneScale();
            uiShown += renderer.uiStats().shown;
            uiDrawn += renderer.uiStats().drawn + renderer.uiStats().under;
            shadowDrawn += renderer.stats().shadowCasters;
            shadowTriangles += renderer.stats().shadowTriangles;
            if (renderer.stats().shadowCasters > 0) ++shadowRedraws;
            if (renderer.stats().shadowCasters > 0 && renderer.stats().shadowKept == 0)
                ++shadowWhole;
            if (!frame.cameras.empty()) {
                const engine::Quat view = frame.cameras.front().rotation;
                if (frames > 0) turned += glm::degrees(glm::angle(view * glm::inverse(lastView)));
                lastView = view;
            }
            ++frames;
            state.PauseTiming();
            if (turning) {
                const float way =
                    ((frames + kTurnFrames / 2) / kTurnFrames) % 2 == 0 ? 1.0f : -1.0f;
                controls->AddPadDelta(touch::control::kLookPad, {way * kTurnPixels, 0.0f});
            }
            world.Step(kFrame);
            state.ResumeTiming();
        }
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
        state.counters["scale"] =
            scaleSum / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
        state.counters["drawCalls"] = renderer.stats().drawCalls;
        state.counters["shadowCasters"] = renderer.stats().shadowCasters;
        state.counters["shadowKept"] = renderer.stats().shadowKept;
        // The share of frames whose shadow map was drawn anew, and how fast the view turned (in
        // degrees a second of game time).
        const double counted = static_cast<double>(std::max<std::int64_t>(1, frames));
        state.counters["shadowRedraws"] = static_cast<double>(shadowRedraws) / counted;
        // The share whose map was drawn whole, with nothing taken from the map kept of what
        // stands still.
        state.counters["shadowWhole"] = static_cast<double>(shadowWhole) / counted;
        // Casters drawn into the map a frame, on average: what the map costs.
        state.counters["shadowDrawn"] = shadowDrawn / counted;
        state.counters["shadowTriangles"] = shadowTriangles / counted;
        state.counters["turn"] = turned / (counted * kFrame);
        // The main thread's collection of the frame from the world, before any drawing.
        state.counters["collectMs"] = collectSum * 1000.0 / counted;
        // The interface: kept pixels blended onto the window and items drawn afresh.
        state.counters["uiShownPixels"] = uiShown / counted;
        state.counters["uiDrawn"] = uiDrawn / counted;
    }
}
BENCHMARK(BM_MissionOnScreen)
    ->ArgNames({"mission", "dynamic", "looks", "es", "turning"})
    // The largest mission, by day: everything, standing and turning, then without each look in
    // turn.
    ->Args({29, 0, kAllLooks, 0, 0})
    ->Args({29, 1, kAllLooks, 0, 0})
    ->Args({29, 0, kAllLooks, 0, 1})
    ->Args({29, 1, kAllLooks, 0, 1})
    // At the dynamic scale's floor: what does not shrink with the scale.
    ->Args({29, 50, kAllLooks, 0, 0})
    ->Args({29, 50, kAllLooks, 0, 1})
    ->Args({29, 0, kAllLooks & ~1, 0, 0})
    ->Args({29, 0, kAllLooks & ~2, 0, 0})
    ->Args({29, 0, kAllLooks & ~8, 0, 0})
    ->Args({29, 0, kAllLooks & ~16, 0, 0})
    ->Args({29, 0, kUiLook, 0, 0})
    ->Args({29, 1, kUiLook, 0, 0})
    // The interface's share: without it, and drawn item by item.
    ->Args({29, 1, kAllLooks & ~kUiLook, 0, 0})
    ->Args({29, 1, kAllLooks & ~kUiLook, 0, 1})
    ->Args({29, 1, kAllLooks | kUiItemByItem, 0, 0})
    ->Args({29, 1, kAllLooks | kUiItemByItem, 0, 1})
    ->Args({29, 0, kAllLooks | kUiItemByItem, 0, 0})
    ->Args({29, 50, kAllLooks & ~kUiLook, 0, 0})
    ->Args({29, 50, kAllLooks & ~kUiLook, 0, 1})
    ->Args({29, 50, kAllLooks | kUiItemByItem, 0, 0})
    ->Args({29, 50, kAllLooks | kUiItemByItem, 0, 1})
    // A night in the town, with and without its lamps.
    ->Args({10, 0, kAllLooks, 0, 0})
    ->Args({10, 1, kAllLooks, 0, 0})
    ->Args({10, 1, kAllLooks, 0, 1})
    ->Args({10, 0, kAllLooks & ~4, 0, 0})
    ->Args({1, 0, kAllLooks, 0, 0})
    ->Args({1, 1, kAllLooks, 0, 0})
    // Night lamps as they were drawn before: every lamp on every draw.
    ->Args({10, 0, kAllLooks | kEveryLamp, 0, 0})
    ->Args({10, 1, kAllLooks | kEveryLamp, 0, 0})
    ->Args({1, 0, kAllLooks | kEveryLamp, 0, 0})
    ->Args({1, 1, kAllLooks | kEveryLamp, 0, 0})
    ->Args({10, 0, kAllLooks | kEveryCut, 0, 0})
    ->Args({10, 1, kAllLooks | kEveryCut, 0, 0})
    ->Args({1, 0, kAllLooks | kEveryCut, 0, 0})
    ->Args({1, 1, kAllLooks | kEveryCut, 0, 0})
    // The same frames on the phone's kind of context.
    ->Args({29, 0, kAllLooks, 1, 0})
    ->Args({29, 1, kAllLooks, 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

// The interface alone at full resolution, as the mission's frames show it while play goes on
// (the timer ticks, the soldiers move): range(0) the mission, range(1) 1 to draw the interface,
// 0 for the window's clear alone, whose time is then taken off the other case's.
void BM_InterfaceOnScreen(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    desktop::WindowOptions options;
    options.vsync = false;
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
    desktop::Renderer renderer;
    if (!renderer.Init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    desktop::WorldFrameSource source(world);
    source.FinishWarmingIcons();
    desktop::RenderFrame frame;
    const bool withUi = state.range(1) != 0;
    auto collect = [&] {
        frame.Clear();
        source.Collect(frame, kWidth, kHeight);
        frame.cameras.clear();
        frame.draws.clear();
        if (!withUi) frame.ui.clear();
    };
    for (int i = 0; i < 3; ++i) {
        collect();
        renderer.Draw(frame, kWidth, kHeight);
        glFinish();
    }
    // Per frame, on average: items kept and drawn straight on, kept pixels shown and painted.
    double kept = 0.0, drawn = 0.0, under = 0.0, shown = 0.0, repainted = 0.0;
    for (auto _ : state) {
        collect();
        renderer.Draw(frame, kWidth, kHeight);
        window->Swap();
        glFinish();
        state.PauseTiming();
        const desktop::UiStats& ui = renderer.uiStats();
        kept += ui.kept;
        drawn += ui.drawn;
        under += ui.under;
        shown += ui.shown;
        repainted += ui.repainted;
        world.Step(kFrame);
        state.ResumeTiming();
    }
    const double frames = static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    state.counters["uiItems"] = renderer.uiStats().items;
    state.counters["uiKept"] = kept / frames;
    state.counters["uiDrawn"] = drawn / frames;
    state.counters["uiUnder"] = under / frames;
    state.counters["uiShownPixels"] = shown / frames;
    state.counters["uiRepaintedPixels"] = repainted / frames;
}
BENCHMARK(BM_InterfaceOnScreen)
    ->ArgNames({"mission", "interface"})
    ->Args({29, 1})
    ->Args({29, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

// A scene with nothing in it, one camera's colour clear, laid over the 1280x720 window at
// range(0) per cent: the cost of getting any scene onto the screen, what every frame pays
// before the world's first shape.
void BM_EmptySceneOnScreen(benchmark::State& state) {
    auto window = OpenWindow(state, desktop::GlApi::Desktop);
    if (!window) return;
    std::string error;
    desktop::Renderer renderer;
    if (!renderer.Init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    renderer.SetSceneScale(static_cast<float>(state.range(0)) / 100.0f);
    desktop::RenderFrame frame;
    desktop::CameraItem camera;
    camera.clear = desktop::CameraClear::Color;
    camera.clearColor = {0.3f, 0.5f, 0.7f, 1.0f};
    frame.cameras.push_back(camera);
    for (int i = 0; i < 3; ++i) {
        renderer.Draw(frame, kWidth, kHeight);
        glFinish();
    }
    for (auto _ : state) {
        renderer.Draw(frame, kWidth, kHeight);
        window->Swap();
        glFinish();
    }
    state.counters["sceneWidth"] = renderer.stats().sceneWidth;
}
BENCHMARK(BM_EmptySceneOnScreen)
    ->ArgNames({"scale"})
    ->Arg(50)
    ->Arg(75)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
