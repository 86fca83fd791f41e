/*
 * Turns a list of icon shapes into an RGBA picture by testing sample points against them. Shapes
 * live in a unit square with y pointing down; pixels come in only in Paint. Paint first takes a
 * box for each shape, then gathers for each pixel the shapes whose box meets it and blends their
 * coverage in list order at 16 points. BoundsOf and Coverage have to agree: a box smaller than
 * what Coverage accepts would cut pieces off the shape.
 */
#include "platform/desktop/IconRaster.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace desktop {

namespace {

using engine::IconShape;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// The point is inside when it lies on the same side of every edge, so either winding works, but
// the polygon has to be convex. A point on an edge gives 0 and counts as inside. For the unit
// square and the point (2, 0.5), the top edge gives 0.5 and the right edge -1, so it is outside.
bool InsidePolygon(const std::vector<Vec2>& points, Vec2 p) {
    bool anyPositive = false, anyNegative = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        Vec2 a = points[i], b = points[(i + 1) % points.size()];
        float c = Cross(b - a, p - a);
        anyPositive |= c > 0.0f;
        anyNegative |= c < 0.0f;
    }
    return !(anyPositive && anyNegative);
}

// Clockwise from the top, in degrees 0..360, as the icon art counts angles (y down).
float AngleOf(Vec2 d) {
    // The swapped arguments put 0 at the top and turn clockwise: (1, 0) gives 90, and (-1, 0)
    // gives -90, which becomes 270.
    float a = std::atan2(d.x, -d.y) * engine::math::kRad2Deg;
    return a < 0.0f ? a + 360.0f : a;
}

// How much of the shape's colour a point takes: 0 or 1 for the solids, a share for a ramp.
float Coverage(const IconShape& s, Vec2 p) {
    switch (s.kind) {
        case IconShape::Kind::Circle:
            return !s.points.empty() && glm::length(p - s.points[0]) <= s.radius ? 1.0f : 0.0f;
        case IconShape::Kind::Ring: {
            if (s.points.empty()) return 0.0f;
            float d = glm::length(p - s.points[0]);
            // The width is measured inwards from the radius, so a width as large as the radius
            // fills the disc.
            if (d > s.radius || d < s.radius - s.width) return 0.0f;
            float span = s.endDegrees - s.startDegrees;
            if (span >= 360.0f) return 1.0f;
            // Measures the angle onwards from the start, so arcs may cross the top. From 300 to
            // 420 the span is 120: a point at 30 gives 450, wrapped to 90, and is covered; one at
            // 200 gives 260 and is not.
            float from = std::fmod(AngleOf(p - s.points[0]) - s.startDegrees + 720.0f, 360.0f);
            return from <= span ? 1.0f : 0.0f;
        }
        case IconShape::Kind::Polygon:
            return s.points.size() >= 3 && InsidePolygon(s.points, p) ? 1.0f : 0.0f;
        case IconShape::Kind::Line: {
            if (s.points.size() < 2) return 0.0f;
            Vec2 a = s.points[0], ab = s.points[1] - a;
            // The nearest place on the segment, held between its ends, which makes the ends round.
            // The tiny floor avoids dividing by zero when both points are the same; the line is
            // then a dot.
            float t =
                std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
            return glm::length(p - (a + ab * t)) <= s.width * 0.5f ? 1.0f : 0.0f;
        }
        case IconShape::Kind::EdgeShade: {
            if (!(s.width > 0.0f)) return 0.0f;
            // Distance to the nearest side of the unit square. With a width of 0.2, a point 0.05
            // deep gets 0.75 squared, about 0.56, and anything 0.2 or deeper gets 0.
            const float depth = std::min(std::min(p.x, p.y), std::min(1.0f - p.x, 1.0f - p.y));
            const float fall = 1.0f - std::clamp(depth / s.width, 0.0f, 1.0f);
            return fall * fall;
        }
    }
    return 0.0f;
}

// A box every covered point lies in, so a pixel's samples skip the shapes nowhere near it: a
// shade built from many thin bands would otherwise test every band at every sample.
struct Bounds {
    Vec2 min{0.0f};
    // Lies below min, so a default box meets no pixel of the picture.
    Vec2 max{-1.0f};
    bool Meets(Vec2 lo, Vec2 hi) const {
        return lo.x <= max.x && hi.x >= min.x && lo.y <= max.y && hi.y >= min.y;
    }
};

Bounds BoundsOf(const IconShape& s) {
    Bounds b;
    if (s.kind == IconShape::Kind::EdgeShade) return {Vec2{0.0f}, Vec2{1.0f}};
    if (s.points.empty()) return b;  // covers nothing
    float pad = 0.0f;
    std::size_t count = s.points.size();
    switch (s.kind) {
        case IconShape::Kind::Circle:
        case IconShape::Kind::Ring:
            pad = s.radius;
            count = 1;
            break;
        case IconShape::Kind::Polygon:
        case IconShape::Kind::EdgeShade:
            break;
        case IconShape::Kind::Line:
            pad = s.width * 0.5f;
            // Coverage reads just the first two points of a line, so further ones must not widen
            // the box.
            count = std::min<std::size_t>(count, 2);
            break;
    }
    b.min = b.max = s.points[0];
    for (std::size_t i = 1; i < count; ++i) {
        b.min = glm::min(b.min, s.points[i]);
        b.max = glm::max(b.max, s.points[i]);
    }
    // A hair of slack so rounding at a shape's very edge can never drop a covered sample.
    const float slack = pad + 1e-4f;
    b.min -= Vec2{slack};
    b.max += Vec2{slack};
    return b;
}

}  // namespace

Image IconRaster::Paint(const std::vector<IconShape>& shapes, int size) {
    constexpr int kSamples = 4;
    Image image;
    image.width = image.height = size;
    image.rgba.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
    const float step = 1.0f / (static_cast<float>(size) * kSamples);
    std::vector<Bounds> bounds;
    bounds.reserve(shapes.size());
    for (const IconShape& s : shapes)
        bounds.push_back(BoundsOf(s));
    const float pixel = 1.0f / static_cast<float>(size);
    // Indices are added in list order, which keeps the painting order right.
    std::vector<std::size_t> near;  // the shapes whose box meets this pixel, back to front
    near.reserve(shapes.size());
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Vec2 lo{static_cast<float>(x) * pixel, static_cast<float>(y) * pixel};
            const Vec2 hi = lo + Vec2{pixel};
            near.clear();
            for (std::size_t i = 0; i < shapes.size(); ++i)
                if (bounds[i].Meets(lo, hi)) near.push_back(i);
            Vec4 sum{0.0f};  // premultiplied, averaged over the samples
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    Vec2 p{(static_cast<float>(x * kSamples + sx) + 0.5f) * step,
                           (static_cast<float>(y * kSamples + sy) + 0.5f) * step};
                    Vec4 c{0.0f};  // premultiplied, shapes painted back to front
                    for (std::size_t i : near) {
                        const IconShape& s = shapes[i];
                        const float a = s.color.a * Coverage(s, p);
                        if (a <= 0.0f) continue;
                        // The new shape goes over what is there: half-transparent red on opaque
                        // blue gives (0.5, 0, 0) + (0, 0, 1) * 0.5, with alpha 1.
                        c = Vec4{Vec3(s.color) * a, a} + c * (1.0f - a);
                    }
                    sum += c;
                }
            }
            sum /= static_cast<float>(kSamples * kSamples);
            std::uint8_t* out = image.rgba.data() + (static_cast<std::size_t>(y) * size + x) * 4;
            // Divides the alpha back out, since the image holds straight colour. A white shape
            // covering 8 of 16 samples sums to 0.5 in each channel and is stored as 255 with alpha
            // 128; without the division its edge would turn grey.
            Vec3 straight = sum.a > 0.0f ? Vec3(sum) / sum.a : Vec3{0.0f};
            for (int k = 0; k < 3; ++k)
                out[k] = static_cast<std::uint8_t>(
                    std::lround(std::clamp(straight[k], 0.0f, 1.0f) * 255.0f));
            out[3] = static_cast<std::uint8_t>(std::lround(std::clamp(sum.a, 0.0f, 1.0f) * 255.0f));
        }
    }
    return image;
}

}  // namespace desktop
