// The mission's control icons as the screen shows them: painted at a button's size, each is a
// picture of its own that fills enough of its square to read under a thumb.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/desktop/IconRaster.h"
#include "platform/engine/ui/IconArt.h"

namespace {

using engine::Icon;

// The share of the square the icon covers, by alpha.
float Coverage(const desktop::Image& image) {
    double sum = 0.0;
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        sum += image.rgba[i] / 255.0;
    return static_cast<float>(sum / (image.width * image.height));
}

// The share of pixels whose alpha differs by more than a quarter between two pictures.
float Difference(const desktop::Image& a, const desktop::Image& b) {
    int differing = 0;
    for (std::size_t i = 3; i < a.rgba.size(); i += 4)
        differing += std::abs(int(a.rgba[i]) - int(b.rgba[i])) > 64;
    return static_cast<float>(differing) / static_cast<float>(a.width * a.height);
}

TEST(IconRaster, EachControlIconIsItsOwnReadablePicture) {
    const Icon controls[] = {Icon::Fire,        Icon::Zoom,    Icon::Reload,   Icon::Crouch,
                             Icon::Switch,      Icon::Melee,   Icon::FireMode, Icon::Pause,
                             Icon::Sensitivity, Icon::Grenade, Icon::HealthKit};
    constexpr int kSize = 48;  // about what a 74-unit button's icon is on a 1280x720 screen
    std::vector<desktop::Image> painted;
    for (Icon icon : controls) {
        SCOPED_TRACE(std::string(engine::IconName(icon)));
        painted.push_back(desktop::IconRaster::Paint(engine::IconArt(icon), kSize));
        const float covered = Coverage(painted.back());
        EXPECT_GT(covered, 0.12f) << "too thin to read at a button's size";
        EXPECT_LT(covered, 0.7f) << "a blot, not a picture";
    }
    for (std::size_t i = 0; i < painted.size(); ++i)
        for (std::size_t j = i + 1; j < painted.size(); ++j)
            EXPECT_GT(Difference(painted[i], painted[j]), 0.08f)
                << engine::IconName(controls[i]) << " and " << engine::IconName(controls[j])
                << " look alike";
}

// The stick's pad is see-through in the middle with a solid rim, so the world shows through
// it; its knob is solid.
TEST(IconRaster, TheStickIsARimmedPadWithASolidKnob) {
    constexpr int kSize = 101;
    const desktop::Image base = desktop::IconRaster::Paint(engine::IconArt(Icon::StickBase), kSize);
    const desktop::Image knob = desktop::IconRaster::Paint(engine::IconArt(Icon::StickKnob), kSize);
    const auto alpha = [](const desktop::Image& image, int x, int y) {
        return image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3] / 255.0f;
    };
    EXPECT_LT(alpha(base, 50, 25), 0.6f) << "the pad's inside hides the world";
    EXPECT_GT(alpha(base, 50, 1), alpha(base, 50, 25)) << "the rim does not stand out";
    EXPECT_LT(alpha(base, 2, 2), 0.01f) << "the pad is not round";
    EXPECT_GT(alpha(knob, 50, 50), 0.8f);
    EXPECT_LT(alpha(knob, 2, 2), 0.01f) << "the knob is not round";
}

// Shown faintly for a light hit over a dark street, a shade of few wide bands shows each band's
// edge as a line: across the ramp no two neighbouring pixels may differ by more than a few
// levels, and the shade only ever fades towards the middle.
TEST(IconRaster, TheDamageShadeFadesInwardsWithoutVisibleSteps) {
    constexpr int kSize = 256;  // the largest the front end paints it
    const desktop::Image image = desktop::IconRaster::Paint(engine::IconArt(Icon::Vignette), kSize);
    auto alpha = [&](int x, int y) {
        return int(image.rgba[(std::size_t(y) * kSize + x) * 4 + 3]);
    };
    for (int row : {kSize / 2, kSize / 3}) {
        SCOPED_TRACE("row " + std::to_string(row));
        EXPECT_GT(alpha(0, row), 200) << "strong at the rim";
        EXPECT_EQ(alpha(kSize / 2, row), 0) << "clear in the middle";
        int steepest = 0;
        for (int x = 1; x <= kSize / 2; ++x) {
            ASSERT_LE(alpha(x, row), alpha(x - 1, row)) << "brighter again at x " << x;
            steepest = std::max(steepest, alpha(x - 1, row) - alpha(x, row));
        }
        EXPECT_LE(steepest, 10) << "a step of " << steepest << " of 255 between neighbours";
    }
}

}  // namespace

namespace {

// The crosshair as the screen shows it (white, a little see-through) over a flat background:
// the largest brightness difference from the background across one of its ticks.
float StandsOut(const desktop::Image& mark, engine::Vec3 background) {
    float most = 0.0f;
    const int row = mark.height / 5;  // across the upper tick
    for (int x = 0; x < mark.width; ++x) {
        const std::uint8_t* p = &mark.rgba[(std::size_t(row) * mark.width + x) * 4];
        const float a = p[3] / 255.0f * 0.9f;
        const engine::Vec3 c = engine::Vec3{p[0], p[1], p[2]} / 255.0f;
        const engine::Vec3 shown = background * (1.0f - a) + c * a;
        const auto light = [](engine::Vec3 v) {
            return 0.2126f * v.r + 0.7152f * v.g + 0.0722f * v.b;
        };
        most = std::max(most, std::abs(light(shown) - light(background)));
    }
    return most;
}

}  // namespace

// White strokes alone all but vanish on a pale sky: the crosshair carries a dark edge, so it
// stands out on a pale sky as well as on a dark street.
TEST(IconRaster, TheCrosshairStandsOutOnAPaleSkyAndOnADarkStreet) {
    constexpr int kSize = 64;  // what the front end paints it at for a 36-unit mark at 720p
    const desktop::Image mark = desktop::IconRaster::Paint(engine::IconArt(Icon::Crosshair), kSize);
    const struct {
        const char* name;
        engine::Vec3 colour;
    } backgrounds[] = {{"pale sky", {0.80f, 0.87f, 0.95f}},
                       {"white cloud", {0.95f, 0.95f, 0.95f}},
                       {"dark street", {0.10f, 0.10f, 0.12f}}};
    for (const auto& b : backgrounds) {
        SCOPED_TRACE(b.name);
        EXPECT_GT(StandsOut(mark, b.colour), 0.4f);
    }
}
