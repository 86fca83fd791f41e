/*
 * Checks how lights are chosen for a draw and handed to its shader. A set of lights is a bit mask
 * over the list, bit i standing for light i: Reaching builds one for a sphere in the world, and
 * Pack turns one into position, direction and colour arrays. The screen side turns boxes and
 * spheres into pixel rects and splits an area into regions by the lights whose rects cover it.
 * Those results are checked by brute force, point by point and pixel by pixel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// A lamp is taken when its distance from the shape's centre is within its range plus the shape's
// radius. With a range of 6 and a radius of 1 the limit is 7, so a shape 7.1 away gets the sun
// alone (0b0001) and one 6.9 away gets the first lamp too (0b0011). The long wall's centre is
// about 10.4 from the outer lamps, well inside 6 + 12.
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

// A negative range has to count as zero, which leaves the shape's radius of 1 as the whole reach:
// a centre 2 away gets neither lamp, one 0.5 away gets both.
TEST(LightChoice, ALampWithoutRangeReachesOnlyWhatItTouches) {
    const std::vector<LightItem> lights = {Lamp({0, 0, 0}, 0), Lamp({0, 0, 0}, -3)};
    EXPECT_EQ(LightChoice::Reaching(lights, {2, 0, 0}, 1.0f), 0u);
    EXPECT_EQ(LightChoice::Reaching(lights, {0.5f, 0, 0}, 1.0f), 0b11u);
}

// The mask 0b1101 leaves out light 1, so lights 0, 2 and 3 close up into slots 0, 1 and 2. In
// position.w the kind is 0 for directional, 1 for point and 2 for spot, and direction.w holds a
// lamp's range.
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
    // Filled with a value that is not zero, so the zeroes checked past the third slot must have
    // been written by Pack.
    for (int i = 0; i < n; ++i)
        position[i] = direction[i] = color[i] = Vec4{9.0f};
    EXPECT_EQ(LightChoice::Pack(lights, 0b1101, position, direction, color), 3);
    EXPECT_EQ(position[0], Vec4(0, 0, 0, 0));
    EXPECT_EQ(direction[0], Vec4(0, -1, 0, 10));
    EXPECT_EQ(position[1], Vec4(2, 0, 0, 1));
    EXPECT_EQ(direction[1].w, 6.0f);
    EXPECT_EQ(position[2], Vec4(3, 0, 0, 2));
    // Colour is multiplied by intensity before it is packed: 2 times (1, 0.5, 0.25).
    EXPECT_EQ(Vec3(color[2]), Vec3(2.0f, 1.0f, 0.5f));
    EXPECT_NEAR(color[2].w, 0.5f, 1e-6f);  // cos of 60 degrees
    for (int i = 3; i < n; ++i)
        EXPECT_EQ(position[i] + direction[i] + color[i], Vec4{0.0f}) << i;
}

// Twelve lamps all reach the shape, so both All and Reaching have to stop at kMaxLights by
// themselves; an empty list gives the empty set.
TEST(LightChoice, ADrawCarriesNoMoreThanItsShaderTakes) {
    std::vector<LightItem> many(12, Lamp({0, 0, 0}, 5));
    EXPECT_EQ(LightChoice::Count(LightChoice::All(many)), LightChoice::kMaxLights);
    EXPECT_EQ(LightChoice::Count(LightChoice::Reaching(many, {0, 0, 0}, 1.0f)),
              LightChoice::kMaxLights);
    EXPECT_EQ(LightChoice::All({}), 0u);
}

}  // namespace

namespace {

using Rect = LightChoice::PixelRect;

// A camera at the origin looking along +Z with a 60 degree view, 16:9, on 320 x 180 pixels.
LightChoice::View Camera() {
    LightChoice::View v;
    // Tangents of half the view angle, about 0.577 upwards and 1.026 sideways: a point shows while
    // y / z and x / z stay within them on either side of zero.
    v.tanY = std::tan(glm::radians(30.0f));
    v.tanX = v.tanY * 16.0f / 9.0f;
    v.nearClip = 0.3f;
    return v;
}
constexpr Rect kViewport{0, 0, 320, 180};

// Where a point beyond the near plane shows, in pixels; false when it does not.
bool PixelOf(const LightChoice::View& v, Vec3 p, float& x, float& y) {
    if (p.z < v.nearClip) return false;
    // The near-plane test above keeps the divisor positive. The point (1, 1, 10) lands at about
    // (175.6, 105.6), and pixel y grows with the world's y.
    x = (p.x / p.z / v.tanX * 0.5f + 0.5f) * kViewport.x1;
    y = (p.y / p.z / v.tanY * 0.5f + 0.5f) * kViewport.y1;
    return x >= 0 && x < kViewport.x1 && y >= 0 && y < kViewport.y1;
}

TEST(LightChoice, WhatASphereOrABoxShowsOnScreenIsInsideItsRectAndTheRectIsTight) {
    const LightChoice::View v = Camera();
    struct Case {
        const char* name;
        Vec3 low, high;  // the box; the sphere is the one inside it
        bool expectEmpty;
        bool tight;  // all of it in front and in view: the rect hugs the sampled points
    };
    const Case cases[] = {
        {"ahead", {-1, -1, 9}, {1, 1, 11}, false, true},
        {"off to the side", {6, -1, 9}, {8, 1, 11}, false, true},
        {"across the near plane", {-2, -0.5f, -1}, {-1, 0.5f, 2}, false, false},
        {"a wide slab under the eye", {-30, -2, -5}, {30, -1.5f, 40}, false, false},
        {"behind", {-1, -1, -6}, {1, 1, -4}, true, false},
        {"out of sight above", {-1, 30, 1}, {1, 32, 3}, true, false},
    };
    for (const Case& c : cases) {
        const Vec3 centre = (c.low + c.high) * 0.5f;
        // Half the shortest side, so the sphere stays within the box: the slab, 60 by 0.5 by 45,
        // gets a radius of 0.25.
        const float radius =
            0.5f * std::min({c.high.x - c.low.x, c.high.y - c.low.y, c.high.z - c.low.z});
        const Rect box = LightChoice::BoxOnScreen(v, c.low, c.high, kViewport);
        const Rect ball = LightChoice::OnScreen(v, centre, radius, kViewport);
        EXPECT_EQ(box.empty(), c.expectEmpty) << c.name;
        // Every sampled point shows inside the rect; the rect reaches no more than a few
        // pixels beyond the points.
        auto check = [&](Rect rect, Vec3 low, Vec3 high, bool sphere, const char* what) {
            // Starts inside out so that the first visible point sets all four edges; x1 and y1 are
            // one past the last pixel, as in the rect it is compared with.
            Rect seen{9999, 9999, -1, -1};
            constexpr int kSteps = 24;
            for (int i = 0; i <= kSteps; ++i)
                for (int j = 0; j <= kSteps; ++j)
                    for (int k = 0; k <= kSteps; ++k) {
                        const Vec3 p = low + (high - low) * (Vec3(i, j, k) / float(kSteps));
                        if (sphere && glm::length(p - centre) > radius) continue;
                        float x = 0, y = 0;
                        if (!PixelOf(v, p, x, y)) continue;
                        const int px = int(x), py = int(y);
                        EXPECT_TRUE(px >= rect.x0 && px < rect.x1 && py >= rect.y0 && py < rect.y1)
                            << c.name << " " << what << " at " << px << "," << py;
                        seen = {std::min(seen.x0, px), std::min(seen.y0, py),
                                std::max(seen.x1, px + 1), std::max(seen.y1, py + 1)};
                    }
            // A shape cut by the near plane may get a looser rect, so there only containment is
            // checked.
            if (!c.tight) return;
            EXPECT_LE(seen.x0 - rect.x0, 4) << c.name << " " << what;
            EXPECT_LE(rect.x1 - seen.x1, 4) << c.name << " " << what;
            EXPECT_LE(seen.y0 - rect.y0, 4) << c.name << " " << what;
            EXPECT_LE(rect.y1 - seen.y1, 4) << c.name << " " << what;
        };
        check(box, c.low, c.high, false, "box");
        check(ball, centre - Vec3(radius), centre + Vec3(radius), true, "sphere");
    }
    // An eye inside the sphere sees it everywhere.
    EXPECT_EQ(LightChoice::OnScreen(v, {0, 0, 1}, 2.0f, kViewport), kViewport);
}

// Each pixel of the area must lie in exactly one region, whose lights are those of the set whose
// rects hold that pixel. Pixel (110, 70) lies in the first three rects, so it wants 0b0111 out of
// 0b1111 but 0b0101 out of 0b0101. The fourth rect adds nothing, being outside the area.
TEST(LightChoice, RegionsCoverTheAreaOnceEachWithTheLightsThatReachAllOfIt) {
    // The sun everywhere, two overlapping lamp pools and one outside the area.
    const std::vector<Rect> reach = {
        kViewport, {40, 20, 120, 90}, {100, 60, 200, 150}, {300, 0, 320, 10}};
    const Rect area{10, 10, 250, 170};
    for (LightChoice::Set set : {0b1111u, 0b0101u, 0b0001u}) {
        const std::vector<LightChoice::Region> regions = LightChoice::Regions(reach, set, area);
        // Counts over the whole viewport, so a spill outside the area is caught as well as a gap
        // or an overlap.
        std::vector<int> covered(static_cast<std::size_t>(kViewport.area()), 0);
        for (const LightChoice::Region& r : regions) {
            EXPECT_FALSE(r.rect.empty());
            for (int y = r.rect.y0; y < r.rect.y1; ++y)
                for (int x = r.rect.x0; x < r.rect.x1; ++x) {
                    ++covered[static_cast<std::size_t>(y * kViewport.x1 + x)];
                    LightChoice::Set want = 0;
                    for (std::size_t i = 0; i < reach.size(); ++i)
                        if ((set & (1u << i)) != 0 && x >= reach[i].x0 && x < reach[i].x1 &&
                            y >= reach[i].y0 && y < reach[i].y1)
                            want |= 1u << i;
                    ASSERT_EQ(r.lights, want) << "set " << set << " at " << x << "," << y;
                }
        }
        for (int y = 0; y < kViewport.y1; ++y)
            for (int x = 0; x < kViewport.x1; ++x) {
                const bool inArea = x >= area.x0 && x < area.x1 && y >= area.y0 && y < area.y1;
                ASSERT_EQ(covered[static_cast<std::size_t>(y * kViewport.x1 + x)], inArea ? 1 : 0)
                    << "set " << set << " at " << x << "," << y;
            }
        // Neighbours with the same lights are joined: the sun alone is one region.
        if (set == 0b0001u) {
            EXPECT_EQ(regions.size(), 1u);
        }
    }
}

// Slots do not follow mask bits: lights 0 and 2 fill slots 0 and 1, then lamps 1 and 3 follow in
// list order. OfKind still answers in list positions, hence 0b0101.
TEST(LightChoice, DirectionalLightsArePackedBeforeTheLamps) {
    LightItem fill;
    fill.kind = LightKind::Directional;
    fill.direction = {1, 0, 0};
    const std::vector<LightItem> lights = {fill, Lamp({1, 0, 0}, 5), fill, Lamp({2, 0, 0}, 6)};
    Vec4 position[LightChoice::kMaxLights], direction[LightChoice::kMaxLights],
        color[LightChoice::kMaxLights];
    EXPECT_EQ(LightChoice::Pack(lights, 0b1111, position, direction, color), 4);
    EXPECT_EQ(position[0].w, 0.0f);
    EXPECT_EQ(position[1].w, 0.0f);
    EXPECT_EQ(position[2], Vec4(1, 0, 0, 1));
    EXPECT_EQ(position[3], Vec4(2, 0, 0, 1));
    EXPECT_EQ(LightChoice::OfKind(lights, LightKind::Directional), 0b0101u);
}

}  // namespace
