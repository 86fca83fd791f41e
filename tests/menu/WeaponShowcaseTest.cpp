#include <gtest/gtest.h>

#include <cmath>

#include "menu/WeaponShowcase.h"
#include "platform/engine/Math.h"

namespace {

using menu::WeaponShowcase;

// How far out the farther end of a model of length `length` shows on the window's plane, in
// the window's half-widths from its centre, swung by `degrees` about the line from the eye.
float SpillOf(float length, float window, float offset, float distance, float degrees) {
    const float t = degrees * engine::math::kDeg2Rad;
    const float r = std::hypot(offset, distance);
    // Across the line of sight, and along it away from the eye.
    const float ux = distance / r, uz = -offset / r, wx = offset / r, wz = distance / r;
    float most = 0.0f;
    for (const float side : {-1.0f, 1.0f}) {
        const float a = side * length * 0.5f;
        const float x = offset + a * (ux * std::cos(t) + wx * std::sin(t));
        const float z = distance + a * (uz * std::cos(t) + wz * std::sin(t));
        most = std::max(most, std::fabs(x * distance / z - offset) / (window * 0.5f));
    }
    return most;
}

TEST(WeaponShowcase, ASwingingModelStaysInsideItsWindowAndStillFillsIt) {
    struct Case {
        float window, offset, swing;
    };
    // The workshop's big window left of the middle, the briefing's far right one, a centred
    // one, a store card's and one that does not swing.
    const Case cases[] = {
        {2.95f, -1.54f, 40.0f}, {1.86f, 3.0f, 40.0f}, {2.0f, 0.0f, 40.0f},
        {1.15f, -3.3f, 25.0f},  {2.0f, 1.0f, 0.0f},
    };
    const float distance = WeaponShowcase::kDistance, fill = WeaponShowcase::kFill;
    for (const Case& c : cases) {
        const float length = WeaponShowcase::FitLength(c.window, c.offset, distance, c.swing, fill);
        float worst = 0.0f;
        for (float d = -c.swing; d <= c.swing + 1e-3f; d += c.swing > 0.0f ? 0.5f : 1.0f)
            worst = std::max(worst, SpillOf(length, c.window, c.offset, distance, d));
        SCOPED_TRACE(::testing::Message()
                     << "window " << c.window << " at " << c.offset << ", swing " << c.swing);
        EXPECT_LE(worst, fill + 1e-3f);
        // Not shrunk past need: at its worst angle it reaches the share it may fill.
        EXPECT_GE(worst, fill - 0.02f);
        // And side on it still reads as the window's weapon.
        EXPECT_GE(length / c.window, 0.55f);
    }
}

TEST(WeaponShowcase, AModelThatDoesNotSwingFillsItsShareOfACentredWindow) {
    EXPECT_NEAR(WeaponShowcase::FitLength(2.0f, 0.0f, 4.0f, 0.0f, 0.8f), 1.6f, 1e-3f);
}

TEST(WeaponShowcase, AWindowWithNoWidthGetsNoModel) {
    for (const float window : {0.0f, -1.0f, NAN})
        EXPECT_EQ(WeaponShowcase::FitLength(window, 0.0f, 4.0f, 40.0f, 0.8f), 0.0f) << window;
}

}  // namespace
