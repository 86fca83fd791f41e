#include <gtest/gtest.h>

#include <vector>

#include "platform/desktop/LightChoice.h"

namespace {

using desktop::LightChoice;
using desktop::LightItem;
using desktop::LightKind;
using engine::Vec3;
using engine::Vec4;

LightItem Lamp(Vec3 position, float range, LightKind kind = LightKind::Point) {
    LightItem l;
    l.kind = kind;
    l.position = position;
    l.range = range;
    return l;
}

TEST(LightChoice, AShapeTakesTheSunAndOnlyTheLampsWhoseRangeTouchesIt) {
    LightItem sun;
    sun.kind = LightKind::Directional;
    struct Case {
        const char* name;
        Vec3 centre;
        float radius;
        LightChoice::Set want;
    };
    // The sun, lamps 10 m apart along x with 6 m of range, and a spot cone at the far end
    // (taken by its range, whichever way it points).
    const std::vector<LightItem> lights = {sun, Lamp({0, 0, 0}, 6), Lamp({10, 0, 0}, 6),
                                           Lamp({20, 0, 0}, 6, LightKind::Spot)};
    const Case cases[] = {
        {"at the first lamp", {0, 0, 0}, 0.5f, 0b0011},
        {"between the first two, in both", {5, 0, 0}, 0.5f, 0b0111},
        {"beyond every lamp", {40, 0, 0}, 1.0f, 0b0001},
        {"just out of the first's reach", {0, 0, 7.1f}, 1.0f, 0b0001},
        {"just in it", {0, 0, 6.9f}, 1.0f, 0b0011},
        {"a long wall over all three", {10, 0, 3}, 12.0f, 0b1111},
        {"under the spot", {20, -4, 0}, 0.5f, 0b1001},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LightChoice::Reaching(lights, c.centre, c.radius), c.want) << c.name;
}

TEST(LightChoice, ALampWithoutRangeReachesOnlyWhatItTouches) {
    const std::vector<LightItem> lights = {Lamp({0, 0, 0}, 0), Lamp({0, 0, 0}, -3)};
    EXPECT_EQ(LightChoice::Reaching(lights, {2, 0, 0}, 1.0f), 0u);
    EXPECT_EQ(LightChoice::Reaching(lights, {0.5f, 0, 0}, 1.0f), 0b11u);
}

TEST(LightChoice, APackedSetKeepsTheListOrderAndZeroesTheRest) {
    LightItem sun;
    sun.kind = LightKind::Directional;
    sun.direction = {0, -2, 0};
    std::vector<LightItem> lights = {sun, Lamp({1, 0, 0}, 5), Lamp({2, 0, 0}, 6),
                                     Lamp({3, 0, 0}, 7, LightKind::Spot)};
    lights[3].intensity = 2.0f;
    lights[3].color = {1.0f, 0.5f, 0.25f};
    lights[3].spotAngle = 120.0f;
    constexpr int n = LightChoice::kMaxLights;
    Vec4 position[n], direction[n], color[n];
    for (int i = 0; i < n; ++i)
        position[i] = direction[i] = color[i] = Vec4{9.0f};
    EXPECT_EQ(LightChoice::Pack(lights, 0b1101, position, direction, color), 3);
    EXPECT_EQ(position[0], Vec4(0, 0, 0, 0));
    EXPECT_EQ(direction[0], Vec4(0, -1, 0, 10));
    EXPECT_EQ(position[1], Vec4(2, 0, 0, 1));
    EXPECT_EQ(direction[1].w, 6.0f);
    EXPECT_EQ(position[2], Vec4(3, 0, 0, 2));
    EXPECT_EQ(Vec3(color[2]), Vec3(2.0f, 1.0f, 0.5f));
    EXPECT_NEAR(color[2].w, 0.5f, 1e-6f);  // cos of 60 degrees
    for (int i = 3; i < n; ++i)
        EXPECT_EQ(position[i] + direction[i] + color[i], Vec4{0.0f}) << i;
}

TEST(LightChoice, ADrawCarriesNoMoreThanItsShaderTakes) {
    std::vector<LightItem> many(12, Lamp({0, 0, 0}, 5));
    EXPECT_EQ(LightChoice::Count(LightChoice::All(many)), LightChoice::kMaxLights);
    EXPECT_EQ(LightChoice::Count(LightChoice::Reaching(many, {0, 0, 0}, 1.0f)),
              LightChoice::kMaxLights);
    EXPECT_EQ(LightChoice::All({}), 0u);
}

}  // namespace
