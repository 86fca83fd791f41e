#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "ForeignLeaks.h"
#include "platform/desktop/DynamicResolution.h"
#include "platform/desktop/PngWriter.h"
#include "platform/desktop/Renderer.h"
#include "platform/desktop/Window.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/render/ShadowFit.h"
#include "platform/engine/render/SurfacePainter.h"

namespace {

using namespace desktop;
using engine::Vec3;
using engine::Vec4;

constexpr int kWidth = 160;
constexpr int kHeight = 90;

// A real GL context on SDL's offscreen driver (Mesa's software renderer): no display needed.
class RendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;
        std::string error;
        window_ = Window::Create(options, error).release();
        ASSERT_NE(window_, nullptr) << error;
        renderer_ = new Renderer();
        ASSERT_TRUE(renderer_->Init(error)) << error;
        desktop_testing::KeepGraphicsLibrariesLoaded();
    }
    static void TearDownTestSuite() {
        delete renderer_;
        delete window_;
    }

    Image Draw(const RenderFrame& frame) {
        renderer_->Draw(frame, kWidth, kHeight);
        Image image = renderer_->ReadPixels(kWidth, kHeight);
        if (const char* dump = std::getenv("FS_DUMP_DIR")) {
            static int n = 0;
            std::string error;
            PngWriter::Write(std::string(dump) + "/" + std::to_string(n++) + ".png", image, error);
        }
        return image;
    }
    // The bytes by which an image differs from the frame as a new renderer, with nothing kept
    // from earlier frames, draws it.
    static int DifferingFromAFreshDraw(const RenderFrame& frame, const Image& image) {
        Renderer fresh;
        std::string error;
        if (!fresh.Init(error)) {
            ADD_FAILURE() << error;
            return -1;
        }
        fresh.Draw(frame, kWidth, kHeight);
        const Image full = fresh.ReadPixels(kWidth, kHeight);
        int differing = 0;
        for (std::size_t p = 0; p < image.rgba.size(); ++p)
            differing += image.rgba[p] != full.rgba[p];
        return differing;
    }
    static Vec4 At(const Image& image, int x, int y) {
        const std::uint8_t* p = image.At(x, y);
        return Vec4{p[0], p[1], p[2], p[3]} / 255.0f;
    }
    static Vec4 Centre(const Image& image) { return At(image, kWidth / 2, kHeight / 2); }

    // A camera at the origin looking along +Z with a box 4 m ahead of it.
    static RenderFrame BoxAhead(Vec4 color = {0.8f, 0.8f, 0.8f, 1}) {
        RenderFrame f;
        CameraItem camera;
        camera.clear = CameraClear::Color;
        f.cameras.push_back(camera);
        DrawItem box;
        box.model = glm::scale(glm::translate(engine::Mat4{1.0f}, Vec3{0, 0, 4}), Vec3{2.0f});
        box.color = color;
        f.draws.push_back(box);
        f.sky.fog = FogMode::None;
        return f;
    }

    static Window* window_;
    static Renderer* renderer_;
};

Window* RendererTest::window_ = nullptr;
Renderer* RendererTest::renderer_ = nullptr;

float Brightness(Vec4 c) {
    return c.r + c.g + c.b;
}

TEST_F(RendererTest, DaySkyIsBlueAboveAndPaleAtTheHorizonNightIsDark) {
    RenderFrame f;
    f.cameras.push_back(CameraItem{});
    Image day = Draw(f);
    Vec4 top = At(day, kWidth / 2, 2), horizon = Centre(day);
    EXPECT_GT(top.b, top.r + 0.2f);
    EXPECT_GT(Brightness(horizon), Brightness(top));
    f.sky = SkyItem::Night();
    Image night = Draw(f);
    EXPECT_LT(Brightness(At(night, kWidth / 2, 2)), 0.3f);
}

// How dark a sky counts, for the lamps, lit windows and stars that come out under it: by what
// it shows (its colours times its exposure), full night at a moonlit night's zenith.
// The largest patch of pixels, side by side, that stand out of a night sky by more than a
// faint star does: a star on the screen.
int LargestStar(const Image& image) {
    std::vector<float> level(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::uint8_t* p = image.At(x, y);
            level[static_cast<std::size_t>(y) * kWidth + x] = (p[0] + p[1] + p[2]) / 255.0f;
        }
    std::vector<float> sorted = level;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const float sky = sorted[sorted.size() / 2];
    std::vector<bool> seen(level.size(), false);
    int largest = 0;
    for (std::size_t start = 0; start < level.size(); ++start) {
        if (seen[start] || level[start] < sky + 0.25f) continue;
        int area = 0;
        std::vector<std::size_t> open{start};
        seen[start] = true;
        while (!open.empty()) {
            const std::size_t i = open.back();
            open.pop_back();
            ++area;
            const int x = static_cast<int>(i % kWidth), y = static_cast<int>(i / kWidth);
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[0] >= kWidth || n[1] < 0 || n[1] >= kHeight) continue;
                const std::size_t j = static_cast<std::size_t>(n[1]) * kWidth + n[0];
                if (!seen[j] && level[j] >= sky + 0.25f) {
                    seen[j] = true;
                    open.push_back(j);
                }
            }
        }
        largest = std::max(largest, area);
    }
    return largest;
}

// A sniper's scope narrows the view to a few degrees: the stars over a night mission must stay
// points of light, not swell into squares as wide as the patch of sky each one is drawn in.
TEST_F(RendererTest, StarsStayPointsOfLightWhenTheViewZooms) {
    struct Case {
        float fieldOfView;
        int views;  // turns of the view round the sky, so that some stars are in sight
    };
    for (const Case c : {Case{60.0f, 2}, Case{7.0f, 24}, Case{2.5f, 96}}) {
        int largest = 0;
        for (int v = 0; v < c.views; ++v) {
            RenderFrame f;
            f.sky = SkyItem::Night();
            // The moon under the horizon: a disc, not a star.
            LightItem moon;
            moon.kind = LightKind::Directional;
            moon.direction = Vec3{0.0f, 1.0f, 0.0f};
            f.lights.push_back(moon);
            CameraItem camera;
            camera.fieldOfView = c.fieldOfView;
            const float turn = 360.0f * static_cast<float>(v) / static_cast<float>(c.views);
            camera.rotation = engine::math::Euler(Vec3{-35.0f - 10.0f * (v % 3), turn, 0.0f});
            f.cameras.push_back(camera);
            largest = std::max(largest, LargestStar(Draw(f)));
        }
        SCOPED_TRACE(c.fieldOfView);
        EXPECT_GE(largest, 1) << "no star in sight";
        EXPECT_LE(largest, 9) << "a star covers " << largest << " pixels";
    }
}

TEST(SkyItem, DarknessFollowsTheZenithAsShown) {
    struct Case {
        const char* name;
        Vec3 zenith;
        float exposure;
        float low, high;
    };
    const Case cases[] = {
        {"day", SkyItem::Day().zenith, 1.0f, 0.0f, 0.0f},
        {"night", SkyItem::Night().zenith, 1.0f, 1.0f, 1.0f},
        {"night sky shown at 0.6", {0.02f, 0.035f, 0.09f}, 0.6f, 1.0f, 1.0f},
        {"the same sky at full exposure", {0.02f, 0.035f, 0.09f}, 1.0f, 0.7f, 0.95f},
        {"dusk", {0.05f, 0.055f, 0.09f}, 1.0f, 0.3f, 0.7f},
        {"an overcast day dimmed", {0.4f, 0.42f, 0.45f}, 0.5f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SkyItem sky;
        sky.zenith = c.zenith;
        sky.exposure = c.exposure;
        EXPECT_GE(sky.Darkness(), c.low) << c.name;
        EXPECT_LE(sky.Darkness(), c.high) << c.name;
    }
}

// A light meant for some layers only lights for the cameras that see one of them: the fill
// on the weapon in hand lights the weapon's camera and leaves the world's as it was.
TEST_F(RendererTest, ALightLightsOnlyForCamerasThatSeeItsLayers) {
    RenderFrame f = BoxAhead();
    f.sky.fog = FogMode::None;
    f.cameras[0].clear = CameraClear::Color;
    f.cameras[0].cullingMask = 1u;  // the world's layer
    const Image dark = Draw(f);
    LightItem fill;
    fill.kind = LightKind::Directional;
    fill.direction = {0.0f, 0.0f, 1.0f};
    fill.intensity = 1.5f;
    fill.cullingMask = 1u << 9;
    f.lights.push_back(fill);
    EXPECT_NEAR(Brightness(Centre(Draw(f))), Brightness(Centre(dark)), 0.01f);
    f.cameras[0].cullingMask = 1u | 1u << 9;
    EXPECT_GT(Brightness(Centre(Draw(f))), Brightness(Centre(dark)) + 0.3f);
}

TEST_F(RendererTest, AFarClipOfOneHundredthDrawsNothing) {
    RenderFrame f = BoxAhead();
    f.cameras[0].clear = CameraClear::Sky;
    EXPECT_GT(Brightness(Centre(Draw(f))), 0.5f);
    f.cameras[0].farClip = 0.01f;
    Image image = Draw(f);
    EXPECT_EQ(Brightness(Centre(image)), 0.0f);
    EXPECT_EQ(Brightness(At(image, 1, 1)), 0.0f);
    EXPECT_EQ(renderer_->stats().cameras, 0);
}

TEST_F(RendererTest, CamerasDrawInDepthOrderWhateverTheirListOrder) {
    // The weapon camera (depth 1, clearing depth only) draws its red box over the world
    // camera's green one, though it comes first in the list.
    RenderFrame f;
    CameraItem weapon;
    weapon.depth = 1;
    weapon.clear = CameraClear::DepthOnly;
    weapon.cullingMask = 1u << 8;
    CameraItem world;
    world.clear = CameraClear::Color;
    world.cullingMask = ~(1u << 8);
    f.cameras = {weapon, world};
    DrawItem far;
    far.model = glm::translate(engine::Mat4{1.0f}, Vec3{0, 0, 3});
    far.color = {0, 1, 0, 1};
    far.lit = false;
    DrawItem near = far;
    near.model = glm::translate(engine::Mat4{1.0f}, Vec3{0, 0, 6});  // farther, but on top
    near.color = {1, 0, 0, 1};
    near.layer = 8;
    f.draws = {far, near};
    Vec4 c = Centre(Draw(f));
    EXPECT_GT(c.r, 0.9f);
    EXPECT_LT(c.g, 0.1f);
    EXPECT_EQ(renderer_->stats().cameras, 2);
}

TEST_F(RendererTest, LightsLightOnlyWhatTheyReach) {
    // The box's face towards the camera (-Z) lit by each kind of light, aimed at it and away.
    LightItem towards;
    towards.kind = LightKind::Directional;
    towards.direction = {0, 0, 1};
    LightItem away = towards;
    away.direction = {0, 0, -1};
    LightItem pointNear;
    pointNear.kind = LightKind::Point;
    pointNear.position = {0, 0, 1.5f};
    pointNear.range = 5;
    LightItem pointFar = pointNear;
    pointFar.position = {0, 0, -20};
    LightItem spotOn;
    spotOn.kind = LightKind::Spot;
    spotOn.position = {0, 0, 0};
    spotOn.direction = {0, 0, 1};
    spotOn.range = 10;
    spotOn.spotAngle = 40;
    LightItem spotOff = spotOn;
    spotOff.direction = {1, 0, 0};
    struct Case {
        const char* name;
        LightItem lit, unlit;
    };
    const Case cases[] = {
        {"directional", towards, away}, {"point", pointNear, pointFar}, {"spot", spotOn, spotOff}};
    for (const Case& c : cases) {
        RenderFrame f = BoxAhead();
        f.lights = {c.lit};
        float lit = Brightness(Centre(Draw(f)));
        f.lights = {c.unlit};
        float unlit = Brightness(Centre(Draw(f)));
        EXPECT_GT(lit, unlit + 0.6f) << c.name;
    }
}

TEST_F(RendererTest, FogFadesDistantShapesTowardsTheHorizon) {
    RenderFrame f = BoxAhead({0, 0, 0, 1});
    f.draws[0].lit = false;
    f.draws[0].model = glm::scale(glm::translate(engine::Mat4{1.0f}, Vec3{0, 0, 60}), Vec3{30});
    EXPECT_LT(Brightness(Centre(Draw(f))), 0.05f);
    f.sky.fog = FogMode::ExponentialSquared;
    f.sky.fogDensity = 0.05f;
    EXPECT_GT(Brightness(Centre(Draw(f))), 1.0f);
}

TEST_F(RendererTest, BlendedShapesDrawAfterOpaqueOnesWhateverTheirListOrder) {
    RenderFrame f = BoxAhead({0, 0, 1, 1});
    f.draws[0].lit = false;
    DrawItem flash;
    flash.shape = Shape::Quad;
    flash.model = glm::translate(engine::Mat4{1.0f}, Vec3{0, 0, 2});
    flash.color = {1, 0.8f, 0, 1.0f};
    flash.blend = BlendMode::Additive;
    flash.lit = false;
    f.draws.insert(f.draws.begin(), flash);
    Vec4 c = Centre(Draw(f));
    EXPECT_GT(c.r, 0.9f);  // the flash adds its light...
    EXPECT_GT(c.b, 0.9f);  // ...to the blue box behind it
}

TEST_F(RendererTest, ACameraSkipsLayersOutsideItsCullingMask) {
    RenderFrame f = BoxAhead({1, 1, 1, 1});
    f.draws[0].lit = false;
    f.draws[0].layer = 13;
    EXPECT_GT(Brightness(Centre(Draw(f))), 2.5f);
    f.cameras[0].cullingMask = ~(1u << 13);
    EXPECT_EQ(Brightness(Centre(Draw(f))), 0.0f);
}

TEST_F(RendererTest, RepeatedShapesShareOneInstancedDraw) {
    RenderFrame f = BoxAhead();
    f.draws.clear();
    for (int i = 0; i < 500; ++i) {
        DrawItem d;
        d.model = glm::translate(engine::Mat4{1.0f}, Vec3{(i % 25) - 12.0f, (i / 25) - 10.0f, 40});
        d.shape = i % 2 == 0 ? Shape::Box : Shape::Sphere;
        f.draws.push_back(d);
    }
    Draw(f);
    EXPECT_EQ(renderer_->stats().instances, 500);
    EXPECT_EQ(renderer_->stats().drawCalls, 2);
}

TEST_F(RendererTest, TexturedMaterialsShowTheirPixelsAndChangesAreUploaded) {
    std::vector<std::uint8_t> pixels = {255, 0, 0, 255};
    TextureRef texture{&pixels, 1, 1, 1, pixels.data(), false};
    RenderFrame f = BoxAhead({1, 1, 1, 1});
    f.draws[0].lit = false;
    f.draws[0].texture = texture;
    Vec4 red = Centre(Draw(f));
    EXPECT_GT(red.r, 0.9f);
    EXPECT_LT(red.g, 0.1f);
    pixels = {0, 255, 0, 255};
    f.draws[0].texture.version = 2;
    Vec4 green = Centre(Draw(f));
    EXPECT_GT(green.g, 0.9f);
    EXPECT_LT(green.r, 0.1f);
}

TEST_F(RendererTest, TextIsDrawnInsideItsRectInItsColour) {
    RenderFrame f;
    UiItem text;
    text.kind = UiItem::Kind::Text;
    text.text = "HI";
    text.fontSize = 40;
    text.color = {1, 1, 0, 1};
    text.position = {20, 20};
    text.size = {80, 50};
    text.align = TextAlign::MiddleCenter;
    f.ui.push_back(text);
    Image image = Draw(f);
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Vec4 c = At(image, x, y);
            bool ink = c.r > 0.5f;
            EXPECT_LT(c.b, 0.01f);
            bool within = x >= 20 && x < 100 && y >= 20 && y < 70;
            (within ? inside : outside) += ink ? 1 : 0;
        }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

TEST_F(RendererTest, AUiItemTurnsAnticlockwiseAboutItsCentre) {
    // A square filled only over its first quarter turn (the top-right quadrant, clockwise from
    // the top): each quarter turn anticlockwise moves the filled quadrant one further round.
    struct Case {
        float rotation;
        int x, y;  // the filled quadrant's direction from the centre
    };
    for (const Case c :
         {Case{0.0f, 1, -1}, Case{90.0f, -1, -1}, Case{180.0f, -1, 1}, Case{270.0f, 1, 1}}) {
        SCOPED_TRACE(c.rotation);
        RenderFrame f;
        UiItem square;
        square.kind = UiItem::Kind::Rect;
        square.color = {1, 0, 0, 1};
        square.size = {60, 60};
        square.position = {kWidth / 2.0f - 30.0f, kHeight / 2.0f - 30.0f};
        square.fill = FillMethod::Radial;
        square.fillStart = 0.0f;
        square.fillEnd = 0.25f;
        square.rotation = c.rotation;
        f.ui.push_back(square);
        Image image = Draw(f);
        for (int qx : {-1, 1})
            for (int qy : {-1, 1})
                EXPECT_EQ(At(image, kWidth / 2 + 12 * qx, kHeight / 2 + 12 * qy).r > 0.5f,
                          qx == c.x && qy == c.y)
                    << "quadrant " << qx << ", " << qy;
    }
}

}  // namespace

namespace {

// At half scale the world is drawn into a quarter of the pixels and stretched over the window,
// while the interface is drawn at the window's own resolution: a one-pixel-wide white UI line
// stays one pixel wide and white, and the box fills the same part of the screen as at full scale.
TEST_F(RendererTest, AtHalfScaleTheWorldIsStretchedAndTheInterfaceStaysSharp) {
    RenderFrame f = BoxAhead();
    UiItem line;
    line.position = {40, 10};
    line.size = {1, 70};
    line.color = {1, 1, 1, 1};
    f.ui.push_back(line);
    const Image full = Draw(f);
    EXPECT_EQ(renderer_->stats().sceneWidth, kWidth);

    renderer_->SetSceneScale(0.5f);
    const Image half = Draw(f);
    EXPECT_EQ(renderer_->stats().sceneWidth, kWidth / 2);
    EXPECT_EQ(renderer_->stats().sceneHeight, kHeight / 2);
    renderer_->SetSceneScale(1.0f);

    for (const Image* image : {&full, &half}) {
        EXPECT_NEAR(At(*image, 40, 45).r, 1.0f, 0.01f) << "the UI line";
        EXPECT_LT(At(*image, 42, 45).r, 0.5f) << "and nothing of it beside";
    }
    EXPECT_NEAR(Centre(half).r, Centre(full).r, 0.05f) << "the box where it was";
    EXPECT_NEAR(At(half, 5, 5).g, At(full, 5, 5).g, 0.05f) << "the clear colour around it";
}

// Where the scene is drawn at a lower scale and laid over the window, each thing stays where it
// is at full scale: a red box up on the left and a blue one low on the right keep their places
// (no flip, no shift by a pixel) and their colours at every scale.
TEST_F(RendererTest, AtEveryScaleTheSceneLiesOverTheWindowWhereItIsAtFullScale) {
    RenderFrame f = BoxAhead({1, 0, 0, 1});
    f.cameras[0].clearColor = {0, 1, 0, 1};
    f.draws[0].lit = false;
    f.draws[0].model =
        glm::scale(glm::translate(engine::Mat4{1.0f}, Vec3{-1.4f, 0.7f, 4}), Vec3{0.9f});
    DrawItem blue = f.draws[0];
    blue.color = {0, 0, 1, 1};
    blue.model = glm::scale(glm::translate(engine::Mat4{1.0f}, Vec3{1.2f, -0.8f, 4}), Vec3{0.6f});
    f.draws.push_back(blue);
    // The middle of the pixels of one colour.
    auto middleOf = [](const Image& image, int channel) {
        double x = 0, y = 0, n = 0;
        for (int py = 0; py < kHeight; ++py)
            for (int px = 0; px < kWidth; ++px)
                if (image.At(px, py)[channel] > 128) {
                    x += px;
                    y += py;
                    ++n;
                }
        return Vec3{x / std::max(n, 1.0), y / std::max(n, 1.0), n};
    };
    const Image full = Draw(f);
    const Vec3 red = middleOf(full, 0), blueMiddle = middleOf(full, 2);
    ASSERT_GT(red.z, 50.0f);
    ASSERT_GT(blueMiddle.z, 50.0f);
    ASSERT_LT(red.x, kWidth / 2.0f);
    ASSERT_LT(red.y, kHeight / 2.0f) << "up on the left (images are top row first)";
    ASSERT_GT(blueMiddle.x, kWidth / 2.0f);
    ASSERT_GT(blueMiddle.y, kHeight / 2.0f);
    for (float scale : {0.5f, 0.75f, 0.9f, 1.0f}) {
        SCOPED_TRACE(scale);
        renderer_->SetSceneScale(scale);
        const Image scaled = Draw(f);
        EXPECT_EQ(renderer_->stats().sceneWidth, static_cast<int>(std::lround(kWidth * scale)));
        for (auto [channel, where] : {std::pair{0, red}, std::pair{2, blueMiddle}}) {
            const Vec3 now = middleOf(scaled, channel);
            EXPECT_NEAR(now.x, where.x, 1.0f) << "channel " << channel;
            EXPECT_NEAR(now.y, where.y, 1.0f) << "channel " << channel;
            EXPECT_NEAR(now.z, where.z, where.z * 0.15f) << "as large";
            EXPECT_GT(At(scaled, static_cast<int>(where.x), static_cast<int>(where.y))[channel],
                      0.95f);
        }
        EXPECT_GT(At(scaled, kWidth - 3, 2).g, 0.95f) << "the clear colour in the corner";
        EXPECT_GT(At(scaled, 2, kHeight - 3).g, 0.95f) << "and in the opposite one";
    }
    renderer_->SetSceneScale(1.0f);
}

TEST(DynamicResolutionTest, TheViewScalesToFitTheFrameAndHoldsWhenItDoes) {
    const double frame = 1.0 / 60.0;
    struct Case {
        const char* what;
        double draw, other;  // seconds at the scale reached so far
        int frames;
        float lowest, highest;
    };
    const Case cases[] = {
        {"a frame that fits stays at full scale", frame * 0.5, frame * 0.2, 60, 1.0f, 1.0f},
        {"twice over the budget settles near 1/sqrt(2.2)", frame * 2.0, 0.0, 200, 0.6f, 0.72f},
        {"a hopeless frame stops at half scale", frame * 20.0, 0.0, 200, 0.5f, 0.5f},
        {"a slow game step leaves the drawing a quarter of the frame", frame * 0.3, frame * 2.0,
         200, 0.75f, 0.95f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desktop::DynamicResolution r;
        // Drawing costs what it cost at full scale times the share of the pixels drawn.
        float scale = 1.0f;
        for (int i = 0; i < c.frames; ++i)
            scale = r.Next(c.draw * scale * scale, c.other);
        EXPECT_GE(scale, c.lowest);
        EXPECT_LE(scale, c.highest);
    }
    desktop::DynamicResolution r;
    r.Next(frame * 4.0, 0.0);
    const float after = r.scale();
    EXPECT_LT(after, 1.0f);
    EXPECT_EQ(r.Next(std::nan(""), 0.0), after) << "a broken measurement changes nothing";
    EXPECT_EQ(r.Next(0.0, 0.0), after);
    // Room again: the view comes back to full scale, gently.
    float scale = after;
    for (int i = 0; i < 200; ++i)
        scale = r.Next(frame * 0.3 * scale * scale, 0.0);
    EXPECT_EQ(scale, 1.0f);
}

// Part of what the scene costs does not shrink with the scale (laying it over the window, each
// triangle's set-up): the scale still settles where the frame fits, and holds there without
// swinging, also when every frame's cost is off by some per cent either way (a loaded machine).
TEST(DynamicResolutionTest, WithAPartThatDoesNotShrinkTheScaleSettlesWhereTheFrameFits) {
    const double frame = 1.0 / 60.0;
    struct Case {
        const char* what;
        double fixed, full, other;  // seconds: the part that stays, the rest at full scale
        double noise;               // each frame's cost off by up to this share either way
        float lowest, highest;      // where it may settle
    };
    const Case cases[] = {
        {"a quarter of the frame fixed", frame * 0.25, frame * 1.5, frame * 0.1, 0.0, 0.6f, 0.65f},
        {"the same, loaded", frame * 0.25, frame * 1.5, frame * 0.1, 0.15, 0.55f, 0.68f},
        {"half of it fixed, loaded", frame * 0.5, frame * 1.0, frame * 0.1, 0.15, 0.5f, 0.6f},
        {"more than fits even at the floor", frame * 0.9, frame * 1.0, 0.0, 0.15, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desktop::DynamicResolution r;
        float scale = 1.0f;
        // A fixed sequence of offsets, so that the case is the same on every run.
        std::uint32_t seed = 12345u;
        auto offset = [&] {
            seed = seed * 1664525u + 1013904223u;
            return (static_cast<double>(seed >> 8) / 16777216.0 * 2.0 - 1.0) * c.noise;
        };
        float lowest = 1.0f, highest = 0.0f;
        for (int i = 0; i < 600; ++i) {
            const double draw = (c.fixed + c.full * scale * scale) * (1.0 + offset());
            scale = r.Next(draw, c.other);
            if (i >= 100) {
                lowest = std::min(lowest, scale);
                highest = std::max(highest, scale);
            }
        }
        EXPECT_GE(lowest, c.lowest);
        EXPECT_LE(highest, c.highest);
        EXPECT_LE(highest - lowest, 0.1f) << "no swinging";
    }
}

// A camera above the ground looking down at it, a tall box standing on it, and the sun low
// in the west: the ground east of the box is in its shadow.
RenderFrame BoxOnTheGround() {
    RenderFrame f;
    CameraItem camera;
    camera.position = {0.0f, 12.0f, -9.0f};
    camera.rotation = engine::math::Euler(55.0f, 0.0f, 0.0f);
    camera.clear = CameraClear::Sky;
    f.cameras.push_back(camera);
    DrawItem ground;
    ground.shape = Shape::Plane;
    ground.model = glm::scale(engine::Mat4{1.0f}, Vec3{4.0f, 1.0f, 4.0f});
    ground.color = {0.7f, 0.7f, 0.7f, 1.0f};
    DrawItem box;
    box.model = glm::scale(glm::translate(engine::Mat4{1.0f}, Vec3{0, 2, 0}), Vec3{1, 4, 1});
    box.color = {0.6f, 0.5f, 0.4f, 1.0f};
    f.draws = {ground, box};
    LightItem sun;
    sun.kind = LightKind::Directional;
    sun.direction = glm::normalize(Vec3{1.0f, -0.8f, 0.0f});
    f.lights = {sun};
    f.sky.fog = FogMode::None;
    return f;
}

TEST_F(RendererTest, TheSunCastsAShadowOnTheSideAwayFromIt) {
    RenderFrame f = BoxOnTheGround();
    renderer_->SetFeatures(RenderFeatures{.shadows = false});
    const Image without = Draw(f);
    renderer_->SetFeatures(RenderFeatures{});
    const Image with = Draw(f);
    EXPECT_GT(renderer_->stats().shadowCasters, 0);
    // The box's own pixels: where the two frames are the same and it is not the ground.
    int darker = 0, brighter = 0;
    float darkX = 0.0f;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float a = Brightness(At(without, x, y)), b = Brightness(At(with, x, y));
            if (b < a - 0.15f) {
                ++darker;
                darkX += static_cast<float>(x);
            }
            brighter += b > a + 0.02f;
        }
    // A shadow several metres long on the ground, east of the box (right on screen), and
    // nothing made brighter by it.
    EXPECT_GT(darker, kWidth * kHeight / 200);
    EXPECT_EQ(brighter, 0);
    ASSERT_GT(darker, 0);
    EXPECT_GT(darkX / static_cast<float>(darker), kWidth * 0.5f);
    // The ground's lit side keeps its light: no acne speckling the sunlit ground.
    int lit = 0, speckled = 0;
    for (int y = kHeight / 2; y < kHeight; ++y)
        for (int x = 2; x < kWidth / 3; ++x) {
            ++lit;
            speckled += Brightness(At(with, x, y)) < Brightness(At(without, x, y)) - 0.02f;
        }
    EXPECT_EQ(speckled, 0) << "of " << lit;
}

// The map is kept while nothing in it moves; a caster that moves takes its shadow with it.
TEST_F(RendererTest, AShadowFollowsItsCasterFromFrameToFrame) {
    RenderFrame f = BoxOnTheGround();
    renderer_->SetFeatures(RenderFeatures{.shadows = false});
    const Image bare = Draw(f);
    renderer_->SetFeatures(RenderFeatures{});
    auto shadowX = [&](const Image& image) {
        float sum = 0.0f;
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (Brightness(At(image, x, y)) < Brightness(At(bare, x, y)) - 0.15f) {
                    sum += static_cast<float>(x);
                    ++n;
                }
        return n > 0 ? sum / static_cast<float>(n) : -1.0f;
    };
    const float first = shadowX(Draw(f));
    EXPECT_EQ(shadowX(Draw(f)), first);
    EXPECT_EQ(renderer_->stats().shadowCasters, 0) << "an unchanged map is drawn again";
    // Two metres towards the camera's left: the shadow goes with the box; the bare frame's
    // ground is still ground there.
    f.draws[1].model =
        glm::scale(glm::translate(engine::Mat4{1.0f}, Vec3{-2, 2, 0}), Vec3{1, 4, 1});
    const float moved = shadowX(Draw(f));
    EXPECT_GT(renderer_->stats().shadowCasters, 0);
    EXPECT_LT(moved, first - 5.0f);
}

// In play something in the map nearly always moves (soldiers breathe): the casters that stand
// still are kept in a map of their own and only the moving ones are drawn over a copy of it.
// Whatever a frame keeps, it must show exactly what a renderer drawing every caster afresh
// shows.
TEST_F(RendererTest, AShadowMapKeptForWhatStandsStillIsTheMapDrawnAfresh) {
    RenderFrame f = BoxOnTheGround();
    DrawItem walker = f.draws[1];
    walker.model =
        glm::scale(glm::translate(engine::Mat4{1.0f}, Vec3{2, 1, 2}), Vec3{0.6f, 2, 0.6f});
    f.draws.push_back(walker);
    struct Step {
        const char* what;
        Vec3 walkerAt;
        Vec3 cameraAt;
        int keptAtLeast;  // casters the frame must take from the still map
    };
    const Vec3 eye = f.cameras[0].position;
    const Step steps[] = {
        {"the first frame draws everything", {2, 1, 2}, eye, 0},
        {"the walker steps: the box is kept", {2.4f, 1, 2}, eye, 1},
        {"and steps again", {2.8f, 1, 1.6f}, eye, 1},
        {"the view moves: a new square, everything again", {3.2f, 1, 1.6f}, eye + Vec3{1, 0, 0}, 0},
        {"the walker steps in the new square", {3.6f, 1, 1.2f}, eye + Vec3{1, 0, 0}, 1},
        {"the walker stops beside the box", {3.6f, 1, 1.2f}, eye + Vec3{1, 0, 0}, 0},
        {"and walks on", {-2.0f, 1, -1.0f}, eye + Vec3{1, 0, 0}, 1},
    };
    renderer_->SetFeatures(RenderFeatures{});
    for (const Step& step : steps) {
        f.draws[2].model =
            glm::scale(glm::translate(engine::Mat4{1.0f}, step.walkerAt), Vec3{0.6f, 2, 0.6f});
        f.cameras[0].position = step.cameraAt;
        const Image kept = Draw(f);
        const int keptCasters = renderer_->stats().shadowKept;
        EXPECT_GE(keptCasters, step.keptAtLeast) << step.what;
        Renderer fresh;
        std::string error;
        ASSERT_TRUE(fresh.Init(error)) << error;
        fresh.Draw(f, kWidth, kHeight);
        EXPECT_EQ(fresh.stats().shadowKept, 0);
        const Image full = fresh.ReadPixels(kWidth, kHeight);
        int differing = 0;
        for (std::size_t i = 0; i < kept.rgba.size(); ++i)
            differing += kept.rgba[i] != full.rgba[i];
        EXPECT_EQ(differing, 0) << step.what;
    }
}

// A thumb sweeping the view a little leaves the sun's square in place: the frames go on taking
// what stands still from the kept map, and each is still exactly the map drawn afresh.
TEST_F(RendererTest, TurningALittleKeepsTheMapOfWhatStandsStill) {
    RenderFrame f = BoxOnTheGround();
    DrawItem walker = f.draws[1];
    f.draws.push_back(walker);
    renderer_->SetFeatures(RenderFeatures{});
    constexpr int kFrames = 20;
    int keeping = 0;
    for (int i = 0; i < kFrames; ++i) {
        // Half a degree a frame, and a walker who never stops.
        f.cameras[0].rotation =
            engine::math::Euler(55.0f, -5.0f + 0.5f * static_cast<float>(i), 0.0f);
        const Vec3 at{2.0f - 0.2f * static_cast<float>(i), 1.0f, 2.0f};
        f.draws[2].model = glm::scale(glm::translate(engine::Mat4{1.0f}, at), Vec3{0.6f, 2, 0.6f});
        const Image kept = Draw(f);
        // Only the walker drawn: the box came from the map kept of earlier frames.
        keeping += renderer_->stats().shadowKept > 0 && renderer_->stats().shadowCasters == 1;
        EXPECT_EQ(DifferingFromAFreshDraw(f, kept), 0) << "frame " << i;
    }
    // The first two frames draw the box (at once, then into the kept map); a step of the
    // square may cost one or two more.
    EXPECT_GE(keeping, kFrames - 4);
}

// When the sun's square steps, what comes into it is drawn into the still map at once: the next
// frame draws only what moves, not the still map again. Every frame stays the map drawn afresh.
TEST_F(RendererTest, WhatTheSquaresStepBringsInIsKeptFromTheStepOn) {
    RenderFrame f = BoxOnTheGround();
    DrawItem walker = f.draws[1];
    f.draws.push_back(walker);
    f.draws[0].object = 1;
    f.draws[1].object = 2;
    f.draws[2].object = 3;
    // A walk to the side long enough for the square to step.
    const CameraItem& camera = f.cameras[0];
    const Vec3 sun = f.lights[0].direction;
    const float aspect = static_cast<float>(kWidth) / static_cast<float>(kHeight);
    auto fitAt = [&](Vec3 at) {
        return engine::ShadowFit::For(at, camera.rotation, camera.fieldOfView, aspect,
                                      camera.farClip, sun, engine::RenderSystem::kShadowMapSize);
    };
    const Vec3 eye = camera.position;
    Vec3 stepped = eye;
    while (fitAt(stepped).view == fitAt(eye).view && stepped.x < eye.x + 200.0f)
        stepped.x += 0.5f;
    ASSERT_NE(fitAt(stepped).view, fitAt(eye).view);
    DrawItem shed = f.draws[1];
    shed.object = 4;
    shed.model = glm::scale(glm::translate(engine::Mat4{1.0f}, Vec3{-3, 1, 3}), Vec3{2, 2, 2});
    struct Step {
        const char* what;
        Vec3 cameraAt;
        bool withShed;
        int drawnAtMost;  // casters drawn into the maps
    };
    const Step steps[] = {
        {"the first frame draws everything", eye, false, 2},
        {"the walker steps: the box is kept", eye, false, 2},
        {"and steps again", eye, false, 1},
        {"the square steps and brings the shed in", stepped, true, 4},
        {"only the walker is drawn after the step", stepped, true, 1},
        {"and again", stepped, true, 1},
    };
    renderer_->SetFeatures(RenderFeatures{});
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        f.cameras[0].position = step.cameraAt;
        const float x = 2.0f + 0.3f * static_cast<float>(i);
        f.draws[2].model =
            glm::scale(glm::translate(engine::Mat4{1.0f}, Vec3{x, 1, 2}), Vec3{0.6f, 2, 0.6f});
        RenderFrame drawn = f;
        if (step.withShed) drawn.draws.push_back(shed);
        const Image kept = Draw(drawn);
        EXPECT_LE(renderer_->stats().shadowCasters, step.drawnAtMost) << step.what;
        EXPECT_EQ(DifferingFromAFreshDraw(drawn, kept), 0) << step.what;
    }
}

TEST_F(RendererTest, APatternedSurfaceShowsItsPatternTintedAndTiledInMetres) {
    const engine::SurfacePixels bricks =
        engine::SurfacePainter::Paint(engine::SurfacePattern::Brick);
    RenderFrame f = BoxAhead({0.6f, 0.3f, 0.2f, 1.0f});
    f.draws[0].lit = false;
    f.draws[0].model =
        glm::scale(glm::translate(engine::Mat4{1.0f}, Vec3{0, 0, 4}), Vec3{12.0f, 12.0f, 0.1f});
    f.draws[0].texture = {&bricks, 1, bricks.size, bricks.size, bricks.rgba.data(), true, true};
    f.draws[0].patterned = true;
    f.draws[0].tile = 2.4f;
    auto spread = [&](const Image& image) {
        float mean = 0.0f, square = 0.0f;
        for (int x = 0; x < kWidth; ++x) {
            const float b = Brightness(At(image, x, kHeight / 2));
            mean += b / kWidth;
            square += b * b / kWidth;
        }
        return std::sqrt(std::max(square - mean * mean, 0.0f));
    };
    renderer_->SetFeatures(RenderFeatures{.patterns = false});
    const Image plain = Draw(f);
    renderer_->SetFeatures(RenderFeatures{});
    const Image patterned = Draw(f);
    EXPECT_LT(spread(plain), 0.01f);
    EXPECT_GT(spread(patterned), 0.05f);
    // Bricks keep the material's red; their mortar is grey, not red.
    Vec4 centre = Centre(patterned);
    EXPECT_GT(centre.r, centre.b);
    // Bricks are brick sized whatever the wall's size: a wall twice as large about the same
    // middle shows the very same bricks on screen, where bricks of twice the size do not.
    auto difference = [&](const Image& a, const Image& b) {
        float sum = 0.0f;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                sum += std::abs(Brightness(At(a, x, y)) - Brightness(At(b, x, y)));
        return sum / static_cast<float>(kWidth * kHeight);
    };
    RenderFrame larger = f;
    larger.draws[0].model =
        glm::scale(glm::translate(engine::Mat4{1.0f}, Vec3{0, 0, 4}), Vec3{24.0f, 24.0f, 0.1f});
    EXPECT_LT(difference(Draw(larger), patterned), 0.01f);
    RenderFrame coarse = f;
    coarse.draws[0].tile = 4.8f;
    EXPECT_GT(difference(Draw(coarse), patterned), 0.05f);
}

TEST_F(RendererTest, ARimLightsTheOutlineAndLampsShineOnlyAtNight) {
    RenderFrame f;
    CameraItem camera;
    camera.clear = CameraClear::Color;
    f.cameras.push_back(camera);
    f.sky = SkyItem::Night();
    f.sky.fog = FogMode::None;
    DrawItem ball;
    ball.shape = Shape::Sphere;
    ball.model = glm::scale(glm::translate(engine::Mat4{1.0f}, Vec3{0, 0, 5}), Vec3{2.0f});
    ball.color = {0.2f, 0.2f, 0.2f, 1.0f};
    f.draws = {ball};
    // Near the sphere's edge on screen, and at its middle.
    const int edgeX = kWidth / 2 + static_cast<int>(kHeight * 0.16f);
    const Image plain = Draw(f);
    f.draws[0].rim = {0.8f, 0.8f, 0.9f, 3.0f};
    const Image rimmed = Draw(f);
    EXPECT_GT(Brightness(At(rimmed, edgeX, kHeight / 2)),
              Brightness(At(plain, edgeX, kHeight / 2)) + 0.3f);
    EXPECT_NEAR(Brightness(Centre(rimmed)), Brightness(Centre(plain)), 0.05f);

    // A street lamp beside the ball: lit at night, dark by day; a lit window's glow likewise.
    f.draws[0].rim = Vec4{0.0f};
    LightItem lamp;
    lamp.kind = LightKind::Point;
    lamp.position = {0.0f, 0.0f, 2.5f};
    lamp.range = 6.0f;
    lamp.intensity = 2.0f;
    lamp.nightOnly = true;
    f.lights = {lamp};
    const Image night = Draw(f);
    EXPECT_GT(Brightness(Centre(night)), Brightness(Centre(plain)) + 0.3f);
    f.draws[0].emission = {0.0f, 0.0f, 0.0f};
    RenderFrame day = f;
    day.sky = SkyItem::Day();
    day.sky.fog = FogMode::None;
    day.sky.ambient = f.sky.ambient;
    const Image daylight = Draw(day);
    EXPECT_NEAR(Brightness(Centre(daylight)), Brightness(Centre(plain)), 0.05f);
    day.draws[0].emission = {1.0f, 0.8f, 0.5f};
    f.draws[0].emission = {1.0f, 0.8f, 0.5f};
    f.lights.clear();
    EXPECT_NEAR(Brightness(Centre(Draw(day))), Brightness(Centre(daylight)), 0.05f);
    EXPECT_GT(Brightness(Centre(Draw(f))), Brightness(Centre(plain)) + 0.5f);
}

}  // namespace

namespace {

// A night street in small: a ground, a long wall, boxes turned and stretched, a ball, a mesh
// whose vertices lie far from its own origin and a glass pane, with lamps that each reach
// some of them. A draw leaves out the lamps that cannot reach its shapes, and the frame is the
// same to the last bit as when every shape is lit by every lamp.
TEST_F(RendererTest, ShapesLitOnlyByTheLampsThatReachThemLookTheSameAsLitByAll) {
    RenderFrame f;
    CameraItem camera;
    camera.clear = CameraClear::Sky;
    camera.position = {0.0f, 3.0f, -4.0f};
    camera.rotation = glm::angleAxis(glm::radians(20.0f), Vec3{1, 0, 0});
    f.cameras.push_back(camera);
    f.sky = SkyItem::Night();
    LightItem moon;
    moon.direction = {0.3f, -1.0f, 0.4f};
    moon.intensity = 0.4f;
    f.lights.push_back(moon);
    const Vec3 lampAt[] = {{-6, 2.5f, 6}, {5, 2.5f, 9}, {0, 2.0f, 30}, {9, 1.0f, 18}};
    for (const Vec3& p : lampAt) {
        LightItem lamp;
        lamp.kind = LightKind::Point;
        lamp.position = p;
        lamp.range = 6.0f;
        lamp.intensity = 1.7f;
        lamp.color = {1.0f, 0.8f, 0.5f};
        lamp.nightOnly = true;
        f.lights.push_back(lamp);
    }
    auto place = [](Vec3 at, Vec3 size, float turn = 0.0f) {
        return glm::scale(
            glm::rotate(glm::translate(engine::Mat4{1.0f}, at), glm::radians(turn), Vec3{0, 1, 0}),
            size);
    };
    DrawItem ground;
    ground.model = place({0, -0.5f, 20}, {40, 1, 50});
    ground.color = {0.5f, 0.5f, 0.5f, 1};
    f.draws.push_back(ground);
    DrawItem wall = ground;
    wall.model = place({-8, 2, 20}, {1, 4, 40});
    wall.color = {0.7f, 0.5f, 0.4f, 1};
    f.draws.push_back(wall);
    for (int i = 0; i < 12; ++i) {
        DrawItem box = ground;
        box.model = place({-5.0f + static_cast<float>(i % 4) * 3.5f, 0.6f,
                           4.0f + static_cast<float>(i / 4) * 9.0f},
                          {1.2f + 0.3f * static_cast<float>(i % 3), 1.2f, 0.8f},
                          static_cast<float>(i) * 25.0f);
        box.color = {0.3f + 0.05f * static_cast<float>(i), 0.6f, 0.4f, 1};
        box.gloss = i % 2 == 0 ? 0.0f : 0.6f;
        f.draws.push_back(box);
    }
    DrawItem ball = ground;
    ball.shape = Shape::Sphere;
    ball.model = place({4, 1, 11}, Vec3{2.0f});
    f.draws.push_back(ball);
    // A slab 14 m to the side of its mesh's origin, placed back under the second lamp.
    static const float slab[] = {13, 0, -1, 0, 1, 0, 0, 0, 15, 0, -1, 0, 1, 0, 1, 0,
                                 15, 0, 1,  0, 1, 0, 1, 1, 13, 0, 1,  0, 1, 0, 0, 1};
    static const std::uint32_t slabIndices[] = {0, 2, 1, 0, 3, 2};
    DrawItem mesh = ground;
    mesh.mesh = MeshRef{slab, 1, slab, 4, slabIndices, 6};
    mesh.model = place({-9, 0.05f, 9}, Vec3{1.0f});
    f.draws.push_back(mesh);
    DrawItem pane = ground;
    pane.shape = Shape::Quad;
    pane.blend = BlendMode::Alpha;
    pane.color = {0.6f, 0.7f, 0.9f, 0.5f};
    for (float x : {-4.0f, 5.0f}) {
        pane.model = place({x, 1.5f, 7}, {2, 2, 1});
        f.draws.push_back(pane);
    }

    renderer_->SetLampCuts(Renderer::LampCuts::None);
    const Image allLamps = Draw(f);
    const int drawsWithAll = renderer_->stats().drawCalls;
    renderer_->SetLampCuts(Renderer::LampCuts::Every);
    const Image reaching = Draw(f);
    EXPECT_GT(renderer_->stats().drawCalls, drawsWithAll + 4);
    EXPECT_TRUE(allLamps.rgba == reaching.rgba);
    renderer_->SetLampCuts(Renderer::LampCuts::Paying);
    EXPECT_TRUE(Draw(f).rgba == allLamps.rgba);
    RenderFrame unlit = f;
    unlit.lights.resize(1);
    const Image moonOnly = Draw(unlit);
    int lampLit = 0;
    for (std::size_t i = 0; i < moonOnly.rgba.size(); ++i)
        lampLit += moonOnly.rgba[i] != reaching.rgba[i] ? 1 : 0;
    EXPECT_GT(lampLit, kWidth * kHeight / 10);
}

}  // namespace
