#include <gtest/gtest.h>

#include <cmath>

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
