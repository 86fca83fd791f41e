#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/render/ShadowFit.h"

namespace {

using engine::Quat;
using engine::ShadowFit;
using engine::Vec3;
using engine::Vec4;

constexpr int kMap = 2048;
const Vec3 kSun = glm::normalize(Vec3{0.4f, -0.8f, 0.45f});

ShadowFit Fit(Vec3 at, float yawDegrees, float fov = 60.0f) {
    return ShadowFit::For(at, engine::math::Euler(0.0f, yawDegrees, 0.0f), fov, 16.0f / 9.0f,
                          1000.0f, kSun, kMap);
}

// Where a world point falls on the map, in texels.
engine::Vec2 Texel(const ShadowFit& fit, Vec3 p) {
    const Vec4 clip = fit.projection * fit.view * Vec4(p, 1.0f);
    return (engine::Vec2(clip) * 0.5f + 0.5f) * static_cast<float>(kMap);
}

// A still world must not crawl across the map's texels as the camera turns and walks: each
// point keeps its place within its texel, so shadow edges stay put.
TEST(ShadowFit, TurningOrWalkingMovesTheMapInWholeTexels) {
    const Vec3 post{3.0f, 0.0f, 25.0f};
    const ShadowFit first = Fit(Vec3{0.0f, 1.7f, 0.0f}, 0.0f);
    ASSERT_TRUE(first.valid);
    const engine::Vec2 start = Texel(first, post);
    const Vec3 at[] = {
        {0.0f, 1.7f, 0.0f}, {0.31f, 1.7f, 0.0f}, {0.0f, 1.6f, 1.27f}, {-4.4f, 1.7f, 9.1f}};
    for (const Vec3& position : at)
        for (float yaw : {0.0f, 7.5f, 33.0f, -61.0f}) {
            const ShadowFit fit = Fit(position, yaw);
            EXPECT_FLOAT_EQ(fit.radius, first.radius);
            const engine::Vec2 moved = Texel(fit, post) - start;
            EXPECT_NEAR(moved.x, std::round(moved.x), 0.02f) << yaw;
            EXPECT_NEAR(moved.y, std::round(moved.y), 0.02f) << yaw;
        }
}

// What the camera sees near by is on the map; through a scope the map reaches far down the
// view, where the targets stand.
TEST(ShadowFit, TheMapCoversTheNearViewAndAScopesFarView) {
    const Vec3 eye{0.0f, 1.7f, 0.0f};
    const ShadowFit wide = Fit(eye, 0.0f, 60.0f);
    const ShadowFit scope = Fit(eye, 0.0f, 8.0f);
    EXPECT_TRUE(wide.Reaches(Vec3{0.0f, 0.0f, 5.0f}, 0.5f));
    EXPECT_TRUE(wide.Reaches(Vec3{-20.0f, 0.0f, 30.0f}, 0.5f));
    EXPECT_FALSE(wide.Reaches(Vec3{0.0f, 0.0f, 200.0f}, 0.5f));
    EXPECT_TRUE(scope.Reaches(Vec3{0.0f, 0.0f, 180.0f}, 0.5f));
    EXPECT_GT(scope.radius, wide.radius);
    // A tower between the sun and the view throws its shadow in: it counts, though it stands
    // outside the square.
    const Vec3 tower = wide.centre - kSun * (wide.radius + 40.0f);
    EXPECT_TRUE(wide.Reaches(tower, 5.0f));
    EXPECT_FALSE(wide.Reaches(wide.centre + kSun * (wide.radius + 40.0f), 5.0f));
}

// Wherever the view lies within the square's step, its near part (out to the shadow distance)
// and the camera are on the map, across and in depth.
TEST(ShadowFit, TheSquareHoldsTheNearViewWhereverItLies) {
    struct Case {
        Vec3 at;
        float yaw, pitch, fov;
    } cases[] = {
        {{0.0f, 1.7f, 0.0f}, 0.0f, 0.0f, 60.0f},
        {{13.3f, 1.7f, -7.9f}, 41.0f, 0.0f, 60.0f},
        {{-55.0f, 9.0f, 120.0f}, -133.0f, 20.0f, 60.0f},
        {{2.0f, 30.0f, 2.0f}, 200.0f, 65.0f, 45.0f},
        {{0.0f, 1.7f, 0.0f}, 17.0f, -3.0f, 8.0f},
        {{301.0f, 4.0f, -77.0f}, 95.0f, 5.0f, 90.0f},
    };
    for (const Case& c : cases)
        for (float nudge : {0.0f, 0.37f, 1.9f, 4.3f}) {
            const Vec3 at = c.at + Vec3{nudge, 0.0f, -nudge * 0.6f};
            const Quat rotation = engine::math::Euler(c.pitch, c.yaw + nudge * 2.0f, 0.0f);
            const float aspect = 16.0f / 9.0f;
            const ShadowFit fit = ShadowFit::For(at, rotation, c.fov, aspect, 1000.0f, kSun, kMap);
            ASSERT_TRUE(fit.valid);
            const float depth = ShadowFit::Distance(c.fov);
            const float up = depth * std::tan(c.fov * 0.5f * engine::math::kDeg2Rad);
            std::vector<Vec3> corners = {at};
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f})
                    corners.push_back(at + rotation * Vec3{sx * up * aspect, sy * up, depth});
            for (const Vec3& p : corners) {
                const Vec4 clip = fit.projection * fit.view * Vec4(p, 1.0f);
                SCOPED_TRACE(testing::Message()
                             << "yaw " << c.yaw << " fov " << c.fov << " nudge " << nudge);
                EXPECT_LE(std::abs(clip.x), 1.0f);
                EXPECT_LE(std::abs(clip.y), 1.0f);
                EXPECT_LE(std::abs(clip.z), 1.0f);
            }
        }
}

// A thumb's small sweep or a few steps leave the square where it is nearly all the time, so
// that what stands still need not be drawn into the map again.
TEST(ShadowFit, SmallTurnsAndStepsKeepTheSquare) {
    auto changes = [](auto fitAt, int samples) {
        int moved = 0;
        ShadowFit last = fitAt(0);
        for (int i = 1; i <= samples; ++i) {
            const ShadowFit fit = fitAt(i);
            moved += fit.view != last.view || fit.projection != last.projection;
            last = fit;
        }
        return moved;
    };
    const Vec3 eye{7.0f, 1.7f, -3.0f};
    for (float start : {0.0f, 35.0f, 160.0f, -100.0f}) {
        // 18 degrees in half-degree steps.
        EXPECT_LE(changes([&](int i) { return Fit(eye, start - 9.0f + 0.5f * i); }, 36), 3)
            << start;
        // 8 metres in 20 cm steps.
        const Vec3 way = engine::math::Euler(0.0f, start, 0.0f) * engine::math::kForward;
        EXPECT_LE(changes([&](int i) { return Fit(eye + way * (0.2f * i), start); }, 40), 3)
            << start;
    }
}

TEST(ShadowFit, NoLightDirectionOrNoViewGivesNoMap) {
    const Quat none{1, 0, 0, 0};
    EXPECT_FALSE(ShadowFit::For(Vec3{0.0f}, none, 60.0f, 1.7f, 1000.0f, Vec3{0.0f}, kMap).valid);
    EXPECT_FALSE(ShadowFit::For(Vec3{0.0f}, none, 60.0f, 0.0f, 1000.0f, kSun, kMap).valid);
    EXPECT_FALSE(ShadowFit::For(Vec3{0.0f}, none, 60.0f, 1.7f, 0.0f, kSun, kMap).valid);
    EXPECT_FALSE(ShadowFit{}.Reaches(Vec3{0.0f}, 1.0f));
    // Straight down is a light like any other.
    EXPECT_TRUE(ShadowFit::For(Vec3{0.0f}, none, 60.0f, 1.7f, 1000.0f, Vec3{0, -1, 0}, kMap).valid);
}

}  // namespace
