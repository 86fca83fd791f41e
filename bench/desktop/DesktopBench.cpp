// Frame cost of the desktop renderer at 1280x720 on whatever GL the machine has (Mesa's
// software renderer under SDL's offscreen driver when there is no display), on an OpenGL 3.3
// core context and on the OpenGL ES 3.0 one a phone has.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/desktop/PngWriter.h"
#include "platform/desktop/Renderer.h"
#include "platform/desktop/Window.h"

namespace {

using namespace desktop;
using engine::Vec3;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// 500 shapes of five kinds on a floor, lit by a sun, two point lights and a spot, under a day
// sky with fog, with a few blended shapes and a small UI on top.
RenderFrame Scene(int shapes) {
    RenderFrame f;
    CameraItem camera;
    camera.position = {0, 6, -8};
    camera.rotation = engine::math::Euler(20, 0, 0);
    f.cameras.push_back(camera);
    f.sky.fogDensity = 0.015f;
    LightItem sun;
    sun.direction = glm::normalize(Vec3{-0.4f, -0.8f, 0.45f});
    f.lights.push_back(sun);
    for (int i = 0; i < 3; ++i) {
        LightItem l;
        l.kind = i == 2 ? LightKind::Spot : LightKind::Point;
        l.position = {-10.0f + 10.0f * static_cast<float>(i), 3, 15};
        l.direction = {0, -1, 0};
        l.range = 12;
        l.color = {1.0f, 0.7f, 0.4f};
        f.lights.push_back(l);
    }
    DrawItem floor;
    floor.shape = Shape::Plane;
    floor.model = glm::scale(engine::Mat4{1.0f}, Vec3{10, 1, 10});
    floor.color = {0.45f, 0.5f, 0.4f, 1};
    f.draws.push_back(floor);
    const Shape kinds[] = {Shape::Box, Shape::Sphere, Shape::Capsule, Shape::Cylinder, Shape::Box};
    for (int i = 0; i < shapes; ++i) {
        DrawItem d;
        d.shape = kinds[i % 5];
        Vec3 p{static_cast<float>(i % 25) * 2.0f - 24.0f, 0.6f,
               static_cast<float>(i / 25) * 2.5f + 2.0f};
        d.model = glm::scale(glm::translate(engine::Mat4{1.0f}, p), Vec3{0.8f});
        d.color = {0.3f + 0.1f * static_cast<float>(i % 7), 0.4f,
                   0.8f - 0.1f * static_cast<float>(i % 5), 1};
        if (i % 50 == 0) {
            d.blend = BlendMode::Alpha;
            d.color.a = 0.5f;
        }
        f.draws.push_back(d);
    }
    UiItem label;
    label.kind = UiItem::Kind::Text;
    label.text = "Enemies 12 / 30";
    label.position = {20, 20};
    label.size = {400, 50};
    f.ui.push_back(label);
    UiItem button;
    button.position = {1100, 600};
    button.size = {150, 90};
    button.cornerRadius = 16;
    button.color = {0.9f, 0.4f, 0.1f, 0.8f};
    f.ui.push_back(button);
    return f;
}

// range(0): the shapes; range(1): 1 on an OpenGL ES 3.0 context, 0 on OpenGL 3.3 core.
void BM_Frame1280x720(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions options;
    options.vsync = false;
    options.gl = state.range(1) != 0 ? GlApi::Es3 : GlApi::Desktop;
    std::string error;
    auto window = Window::Create(options, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        Renderer renderer;
        if (!renderer.Init(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        RenderFrame frame = Scene(static_cast<int>(state.range(0)));
        for (auto _ : state) {
            renderer.Draw(frame, kWidth, kHeight);
            window->Swap();
            glFinish();
        }
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
        state.counters["drawCalls"] = renderer.stats().drawCalls;
        state.SetLabel(window->glVersion() + ", " +
                       reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    }
}
BENCHMARK(BM_Frame1280x720)
    ->Args({500, 0})
    ->Args({500, 1})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What a 1280x720 screenshot costs to encode, and how large it is: a sky, a ground and a
// band of small varied shapes, as a mission screen has.
void BM_PngEncode1280x720(benchmark::State& state) {
    Image image;
    image.width = kWidth;
    image.height = kHeight;
    image.rgba.resize(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* p = image.rgba.data() + (static_cast<std::size_t>(y) * kWidth + x) * 4;
            const bool band = y > 300 && y < 420 && ((x / 17 + y / 13) % 3 == 0);
            p[0] = band ? static_cast<std::uint8_t>(x * 7) : (y < 360 ? 120 : 90);
            p[1] = band ? static_cast<std::uint8_t>(y * 5) : (y < 360 ? 170 : 80);
            p[2] = y < 360 ? static_cast<std::uint8_t>(200 + y / 12) : 60;
            p[3] = 255;
        }
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> png = PngWriter::Encode(image);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PngEncode1280x720)->Unit(benchmark::kMillisecond);

}  // namespace
