#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ForeignLeaks.h"
#include "platform/desktop/Renderer.h"
#include "platform/desktop/TextRenderer.h"
#include "platform/desktop/Window.h"

namespace {

using namespace desktop;
using engine::Vec4;

constexpr int kWidth = 200;
constexpr int kHeight = 120;
// Kept layers hold colour times alpha in 8 bits, so a pixel may round one or two steps away
// from stacking the same items one by one onto the window.
constexpr int kRounding = 3;

// Two renderers on one offscreen context: one keeps what stands still of the interface, the
// other draws every item afresh every frame. Whatever the interface does from frame to frame,
// both must show the same pixels.
class UiPassTest : public ::testing::Test {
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
        desktop_testing::KeepGraphicsLibrariesLoaded();
    }
    static void TearDownTestSuite() { delete window_; }

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(keeping_.Init(error)) << error;
        ASSERT_TRUE(fresh_.Init(error)) << error;
        fresh_.SetKeepUi(false);
    }

    // The scene behind changes every frame, so a layer blended onto it must be blended anew.
    RenderFrame FrameOf(const std::vector<UiItem>& ui) {
        RenderFrame f;
        CameraItem camera;
        camera.clear = CameraClear::Color;
        const float t = static_cast<float>(frames_++ % 7) / 7.0f;
        camera.clearColor = Vec4{0.2f + 0.5f * t, 0.5f, 0.8f - 0.6f * t, 1.0f};
        f.cameras.push_back(camera);
        f.ui = ui;
        return f;
    }

    // The largest difference of any channel between the two renderers' pixels, in steps.
    int Compare(const std::vector<UiItem>& ui) {
        const RenderFrame f = FrameOf(ui);
        fresh_.Draw(f, kWidth, kHeight);
        const Image want = fresh_.ReadPixels(kWidth, kHeight);
        keeping_.Draw(f, kWidth, kHeight);
        const Image got = keeping_.ReadPixels(kWidth, kHeight);
        int worst = 0;
        for (std::size_t i = 0; i < want.rgba.size(); ++i)
            worst = std::max(worst, std::abs(int{want.rgba[i]} - int{got.rgba[i]}));
        return worst;
    }

    // A small picture with soft edges, as an icon has.
    static TextureRef Picture() {
        static std::vector<std::uint8_t> pixels = [] {
            std::vector<std::uint8_t> p(16 * 16 * 4);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    std::uint8_t* q = &p[static_cast<std::size_t>((y * 16 + x) * 4)];
                    q[0] = static_cast<std::uint8_t>(x * 16);
                    q[1] = 200;
                    q[2] = static_cast<std::uint8_t>(y * 16);
                    // Soft edges, and one quarter cut away as a round button's corners are.
                    const int edge = std::min(std::min(x, 15 - x), std::min(y, 15 - y));
                    q[3] = x < 8 && y < 6 ? 0 : static_cast<std::uint8_t>(std::min(255, edge * 60));
                }
            return p;
        }();
        TextureRef ref;
        ref.key = pixels.data();
        ref.version = 1;
        ref.width = ref.height = 16;
        ref.rgba = pixels.data();
        return ref;
    }

    // A HUD in small: a panel, an icon on it, a timer, a translucent rounded button over the
    // icon, a radial gauge over the button and a turned bar.
    static std::vector<UiItem> Hud() {
        static const int sources[6] = {};
        std::vector<UiItem> ui(6);
        for (int i = 0; i < 6; ++i)
            ui[static_cast<std::size_t>(i)].source = &sources[i];
        ui[0].position = {10, 10};
        ui[0].size = {120, 60};
        ui[0].color = {0.1f, 0.2f, 0.3f, 0.7f};
        ui[1].kind = UiItem::Kind::Image;
        ui[1].texture = Picture();
        ui[1].position = {30, 20};
        ui[1].size = {60, 60};
        ui[1].color = {1, 1, 1, 0.9f};
        ui[2].kind = UiItem::Kind::Text;
        ui[2].text = "12:00";
        ui[2].fontSize = 22;
        ui[2].position = {20, 12};
        ui[2].size = {100, 30};
        ui[2].align = TextAlign::MiddleCenter;
        ui[3].position = {70, 45};
        ui[3].size = {80, 50};
        ui[3].cornerRadius = 10;
        ui[3].color = {1, 0.5f, 0, 0.5f};
        ui[4].position = {120, 30};
        ui[4].size = {50, 50};
        ui[4].color = {0.2f, 1, 0.3f, 0.6f};
        ui[4].fill = FillMethod::Radial;
        ui[4].fillEnd = 0.6f;
        ui[5].position = {40, 85};
        ui[5].size = {90, 14};
        ui[5].rotation = 25;
        ui[5].color = {1, 1, 1, 0.8f};
        return ui;
    }

    static Window* window_;
    Renderer keeping_, fresh_;
    int frames_ = 0;
};

Window* UiPassTest::window_ = nullptr;

TEST_F(UiPassTest, KeptLayersShowWhatDrawingEveryItemAfreshShows) {
    struct Step {
        const char* what;
        int frames;
        std::function<void(std::vector<UiItem>&, int)> change;
    };
    const std::vector<Step> steps{
        {"the first frames", 3, [](auto&, int) {}},
        {"the timer's next second", 2, [](auto& ui, int) { ui[2].text = "12:01"; }},
        {"the button pressed, held and let go", 6,
         [](auto& ui, int f) {
             ui[3].color = f < 4 ? Vec4{1, 0.2f, 0, 0.8f} : Vec4{1, 0.5f, 0, 0.5f};
         }},
        {"the button fading every frame under the gauge", 24,
         [](auto& ui, int f) { ui[3].color.a = 0.2f + 0.03f * static_cast<float>(f); }},
        {"the button settled again", 20, [](auto&, int) {}},
        {"the gauge running down every frame", 10,
         [](auto& ui, int f) { ui[4].fillEnd = 0.6f - 0.05f * static_cast<float>(f); }},
        {"the icon turned and left so", 3,
         [](auto& ui, int f) {
             if (f == 0) ui[1].rotation = 35.0f;
         }},
        {"the icon gone", 2, [](auto& ui, int) { ui.erase(ui.begin() + 1); }},
        {"the icon back, now on top", 2,
         [](auto& ui, int) {
             UiItem icon = Hud()[1];
             icon.position = {100, 10};
             ui.push_back(icon);
         }},
        {"the panel moved above the timer", 2, [](auto& ui, int) { std::swap(ui[0], ui[1]); }},
        {"the bar turning", 12,
         [](auto& ui, int f) {
             for (UiItem& item : ui)
                 if (item.rotation != 0.0f) item.rotation = 25.0f + 7.0f * static_cast<float>(f);
         }},
        {"a panel over everything, moving", 8,
         [](auto& ui, int f) {
             if (f == 0) {
                 UiItem cover;
                 cover.position = {0, 0};
                 cover.size = {kWidth, kHeight};
                 cover.color = {0, 0, 0, 0.4f};
                 ui.push_back(cover);
             }
             ui.back().position.x = static_cast<float>(f * 3);
         }},
        {"everything gone", 2, [](auto& ui, int) { ui.clear(); }},
    };
    std::vector<UiItem> ui = Hud();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        for (int f = 0; f < step.frames; ++f) {
            step.change(ui, f);
            ASSERT_LE(Compare(ui), kRounding) << "frame " << f;
        }
    }
}

TEST_F(UiPassTest, WhatStandsStillIsPaintedOnceAndWhatKeepsChangingIsDrawnStraightOn) {
    std::vector<UiItem> ui = Hud();
    for (int f = 0; f < 3; ++f)
        Compare(ui);
    const UiStats still = keeping_.uiStats();
    EXPECT_EQ(still.kept, 6);
    EXPECT_EQ(still.drawn, 0);
    EXPECT_EQ(still.repainted, 0) << "nothing changed";
    EXPECT_GT(still.shown, 0);
    EXPECT_LT(still.shown, kWidth * kHeight) << "only where the items are";

    // One change is painted into the layer, over no more than what it covers.
    ui[2].text = "12:01";
    Compare(ui);
    EXPECT_EQ(keeping_.uiStats().drawn, 0);
    EXPECT_GT(keeping_.uiStats().repainted, 0);
    EXPECT_LT(keeping_.uiStats().repainted, 120 * 40);

    // Changing every frame, the button is drawn onto the window and nothing is repainted.
    for (int f = 0; f < 10; ++f) {
        ui[3].color.a = 0.3f + 0.02f * static_cast<float>(f);
        Compare(ui);
    }
    EXPECT_EQ(keeping_.uiStats().drawn, 1);
    EXPECT_EQ(keeping_.uiStats().kept, 5);
    EXPECT_EQ(keeping_.uiStats().repainted, 0);
    EXPECT_EQ(keeping_.uiStats().layers, 2) << "the gauge over the button needs a layer above it";

    // Settled, it goes back into its layer.
    for (int f = 0; f < 30; ++f)
        Compare(ui);
    EXPECT_EQ(keeping_.uiStats().drawn, 0);
    EXPECT_EQ(keeping_.uiStats().kept, 6);
    EXPECT_EQ(keeping_.uiStats().layers, 1);
}

}  // namespace

namespace {

// A screen-wide shade, dark at the edges and clear in the middle, as the damage vignette is.
TextureRef Shade() {
    static std::vector<std::uint8_t> pixels = [] {
        std::vector<std::uint8_t> p(32 * 32 * 4, 255);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const float depth =
                    static_cast<float>(std::min(std::min(x, 31 - x), std::min(y, 31 - y))) / 31.0f;
                const float fall = std::max(0.0f, 1.0f - depth / 0.3f);
                p[static_cast<std::size_t>((y * 32 + x) * 4 + 3)] =
                    static_cast<std::uint8_t>(255.0f * fall * fall);
            }
        return p;
    }();
    TextureRef ref;
    ref.key = pixels.data();
    ref.version = 1;
    ref.width = ref.height = 32;
    ref.rgba = pixels.data();
    return ref;
}

TEST_F(UiPassTest, AScreenWideShadeIsDrawnWithTheScaledViewWhereNothingBeforeItShows) {
    static const int sources[3] = {};
    UiItem mark;  // a crosshair in the clear middle, before the shade
    mark.source = &sources[0];
    mark.position = {kWidth / 2.0f - 6, kHeight / 2.0f - 6};
    mark.size = {12, 12};
    mark.color = {1, 1, 1, 0.9f};
    UiItem shade;
    shade.source = &sources[1];
    shade.kind = UiItem::Kind::Image;
    shade.texture = Shade();
    shade.size = {kWidth, kHeight};
    shade.color = {0.85f, 0, 0, 0.6f};
    UiItem corner;  // something before the shade where it shows
    corner.source = &sources[2];
    corner.position = {2, 2};
    corner.size = {20, 10};
    corner.color = {0, 1, 0, 1};
    struct Case {
        const char* what;
        std::vector<UiItem> ui;
        int under;
    };
    for (const Case& c : {Case{"a mark in its clear middle before it", {mark, shade}, 1},
                          Case{"a bar where it shows before it", {corner, mark, shade}, 0},
                          Case{"nothing before it", {shade, corner}, 1}}) {
        SCOPED_TRACE(c.what);
        keeping_.SetSceneScale(0.5f);
        fresh_.SetSceneScale(0.5f);
        for (int f = 0; f < 3; ++f) {
            std::vector<UiItem> ui = c.ui;
            for (UiItem& item : ui)
                if (item.source == &sources[1]) item.color.a = 0.6f - 0.1f * static_cast<float>(f);
            // A soft picture drawn at half the pixels and stretched: the same to the eye.
            const int worst = Compare(ui);
            EXPECT_LE(worst, 4) << "frame " << f;
            EXPECT_EQ(keeping_.uiStats().under, c.under) << "frame " << f;
        }
        keeping_.SetSceneScale(1.0f);
        fresh_.SetSceneScale(1.0f);
        // At full scale there is nothing to spare: drawn with the interface.
        Compare(c.ui);
        EXPECT_EQ(keeping_.uiStats().under, 0);
    }
}

}  // namespace

namespace {

// A kept picture blends only where it has texels that show: turned any way, a picture with a
// quarter cut away keeps every pixel it shows.
TEST_F(UiPassTest, AKeptPictureShowsAllOfItselfTurnedAnyWay) {
    static const int source = 0;
    for (const float rotation : {0.0f, 35.0f, 90.0f, 200.0f, 300.0f}) {
        SCOPED_TRACE(rotation);
        UiItem icon;
        icon.source = &source;
        icon.kind = UiItem::Kind::Image;
        icon.texture = UiPassTest::Picture();
        icon.position = {50, 10};
        icon.size = {100, 100};
        icon.rotation = rotation;
        // Long enough for the last change to have settled.
        for (int f = 0; f < 20; ++f)
            ASSERT_LE(Compare({icon}), kRounding) << "frame " << f;
        EXPECT_EQ(keeping_.uiStats().kept, 1);
        const int shown = keeping_.uiStats().shown;
        // The same square without its cut shows more.
        static std::vector<std::uint8_t> solid(16 * 16 * 4, 255);
        icon.texture.key = icon.texture.rgba = solid.data();
        for (int f = 0; f < 20; ++f)
            ASSERT_LE(Compare({icon}), kRounding) << "frame " << f;
        EXPECT_LT(shown, keeping_.uiStats().shown) << "the cut-away quarter is left out";
    }
}

}  // namespace

namespace {

// A rounded rect as a player sees it, kept in a layer or drawn afresh: past a corner's arc the
// scene shows untouched, inside it the face's own colour, and a pixel the arc runs through is
// a blend of the two, not a hard step.
TEST_F(UiPassTest, ARoundedCornerShowsTheSceneOutsideItsArcAndBlendsItsEdge) {
    static const int source = 0;
    const Vec4 faceColour{1.0f, 0.5f, 0.0f, 1.0f};
    // A 120x80 face at (40, 20) with corners of 20 pixels: the top-left arc is centred on
    // (60, 40).
    UiItem face;
    face.source = &source;
    face.position = {40, 20};
    face.size = {120, 80};
    face.color = faceColour;
    face.cornerRadius = 20;
    enum class Look { Scene, Face, Blend };
    struct Pixel {
        int x, y;
        Look look;
    };
    struct Case {
        const char* what;
        std::function<void(UiItem&)> make;
        std::vector<Pixel> pixels;
    };
    const std::vector<Case> cases{
        {"a rounded button",
         [](UiItem&) {},
         {{44, 24, Look::Scene},    // 21.9 from the arc's centre
          {48, 28, Look::Face},     // 16.3
          {44, 27, Look::Blend},    // its centre 0.09 inside the arc
          {155, 95, Look::Scene},   // the bottom-right corner's
          {40, 60, Look::Face},     // the straight edge keeps its whole first column
          {39, 60, Look::Scene}}},  // and nothing spills past it
        {"a card's head, rounded at its top only",
         [](UiItem& i) { i.roundedCorners = 1 | 2; },
         {{44, 24, Look::Scene},
          {155, 24, Look::Scene},
          {40, 99, Look::Face},
          {159, 99, Look::Face}}},
        {"a band along the top, cut to the face it lies on",
         [](UiItem& i) {
             i.size = {120, 8};
             i.shapeSize = {120, 80};
             i.shapeOffset = {0, 36};
         },
         {{41, 21, Look::Scene},  // 26.2 from the arc's centre
          {60, 21, Look::Face},
          {159, 21, Look::Scene},
          {60, 30, Look::Scene}}},  // below the band
        {"a frame five pixels wide along the outline",
         [](UiItem& i) { i.outline = 5; },
         {{44, 24, Look::Scene},
          {42, 60, Look::Face},
          {46, 60, Look::Scene},  // 6.5 in from the edge: the frame's hole
          {100, 60, Look::Scene},
          {44, 27, Look::Blend}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiItem item = face;
        c.make(item);
        // From the first frame, drawn afresh, to the fifth, shown from its kept layer.
        for (int f = 0; f < 5; ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            const RenderFrame frame = FrameOf({item});
            for (Renderer* r : {&fresh_, &keeping_}) {
                SCOPED_TRACE(r == &fresh_ ? "drawn afresh" : "kept");
                r->Draw(frame, kWidth, kHeight);
                const Image shot = r->ReadPixels(kWidth, kHeight);
                const std::uint8_t* scene = shot.At(5, 5);
                for (const Pixel& p : c.pixels) {
                    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
                    const std::uint8_t* got = shot.At(p.x, p.y);
                    for (int k = 0; k < 3; ++k) {
                        const int want = static_cast<int>(std::lround(faceColour[k] * 255.0f));
                        const int behind = scene[k];
                        switch (p.look) {
                            case Look::Scene:
                                EXPECT_NEAR(got[k], behind, 1) << "channel " << k;
                                break;
                            case Look::Face:
                                EXPECT_NEAR(got[k], want, kRounding) << "channel " << k;
                                break;
                            case Look::Blend:
                                // Strictly between, wherever the two differ enough to tell.
                                if (std::abs(want - behind) > 40) {
                                    EXPECT_GT(std::abs(got[k] - behind), 8) << "channel " << k;
                                    EXPECT_GT(std::abs(got[k] - want), 8) << "channel " << k;
                                }
                                break;
                        }
                    }
                }
            }
        }
    }
}

// A kept rounded rect blends only the cells that show some of it: a frame leaves its middle
// out, and what is left out is never a pixel the frame shows.
TEST_F(UiPassTest, AKeptFrameBlendsItsRingAndNotItsMiddle) {
    static const int source = 0;
    UiItem card;
    card.source = &source;
    card.position = {20, 10};
    card.size = {160, 100};
    card.color = {0.2f, 0.9f, 0.4f, 0.8f};
    card.cornerRadius = 18;
    for (int f = 0; f < 5; ++f)
        ASSERT_LE(Compare({card}), kRounding) << "frame " << f;
    const int whole = keeping_.uiStats().shown;
    card.outline = 6;
    for (int f = 0; f < 5; ++f)
        ASSERT_LE(Compare({card}), kRounding) << "frame " << f;
    EXPECT_EQ(keeping_.uiStats().kept, 1);
    EXPECT_LT(keeping_.uiStats().shown, whole / 2) << "the frame's middle is left out";
}

}  // namespace

namespace {

// Kept words blend only the cells their glyphs touch, not the whole box of the text, and
// still show every pixel of every glyph: tall and short letters, gaps, a second line.
TEST_F(UiPassTest, KeptWordsBlendOnlyWhereTheirGlyphsAre) {
    TextRenderer measure;
    std::string error;
    ASSERT_TRUE(measure.Open(TextRenderer::DefaultFontPath(), error)) << error;
    // One widget each: a widget whose text keeps changing is drawn straight on instead.
    static const int sources[4] = {};
    const char* const texts[] = {"i  .  l", "SPARE 240", "gy|", "two\nlines"};
    for (int k = 0; k < 4; ++k) {
        const char* words = texts[k];
        SCOPED_TRACE(words);
        const TextRenderer::Texture box = measure.Get(words, 30, 0, 0);
        ASSERT_GT(box.width, 0);
        UiItem text;
        text.source = &sources[k];
        text.kind = UiItem::Kind::Text;
        text.text = words;
        text.fontSize = 30;
        // On whole cells, so the text's box is a known number of them.
        text.position = {16, 16};
        text.size = {static_cast<float>(box.width), static_cast<float>(box.height)};
        text.color = {1, 1, 0.8f, 0.9f};
        for (int f = 0; f < 5; ++f)
            ASSERT_LE(Compare({text}), kRounding) << "frame " << f;
        EXPECT_EQ(keeping_.uiStats().kept, 1);
        const int boxCells = ((box.width + 7) / 8) * ((box.height + 7) / 8) * 64;
        EXPECT_GT(keeping_.uiStats().shown, 0);
        EXPECT_LT(keeping_.uiStats().shown, boxCells) << "the clear rows and gaps are left out";
    }
}

}  // namespace
