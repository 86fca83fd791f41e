#include "platform/desktop/IconRaster.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

using engine::IconShape;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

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
    float a = std::atan2(d.x, -d.y) * engine::math::kRad2Deg;
    return a < 0.0f ? a + 360.0f : a;
}

bool Covers(const IconShape& s, Vec2 p) {
    switch (s.kind) {
        case IconShape::Kind::Circle:
            return !s.points.empty() && glm::length(p - s.points[0]) <= s.radius;
        case IconShape::Kind::Ring: {
            if (s.points.empty()) return false;
            float d = glm::length(p - s.points[0]);
            if (d > s.radius || d < s.radius - s.width) return false;
            float span = s.endDegrees - s.startDegrees;
            if (span >= 360.0f) return true;
            float from = std::fmod(AngleOf(p - s.points[0]) - s.startDegrees + 720.0f, 360.0f);
            return from <= span;
        }
        case IconShape::Kind::Polygon:
            return s.points.size() >= 3 && InsidePolygon(s.points, p);
        case IconShape::Kind::Line: {
            if (s.points.size() < 2) return false;
            Vec2 a = s.points[0], ab = s.points[1] - a;
            float t =
                std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
            return glm::length(p - (a + ab * t)) <= s.width * 0.5f;
        }
    }
    return false;
}

}  // namespace

Image IconRaster::Paint(const std::vector<IconShape>& shapes, int size) {
    constexpr int kSamples = 4;
    Image image;
    image.width = image.height = size;
    image.rgba.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
    const float step = 1.0f / (static_cast<float>(size) * kSamples);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Vec4 sum{0.0f};  // premultiplied, averaged over the samples
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    Vec2 p{(static_cast<float>(x * kSamples + sx) + 0.5f) * step,
                           (static_cast<float>(y * kSamples + sy) + 0.5f) * step};
                    Vec4 c{0.0f};  // premultiplied, shapes painted back to front
                    for (const IconShape& s : shapes) {
                        if (!Covers(s, p)) continue;
                        float a = s.color.a;
                        c = Vec4{Vec3(s.color) * a, a} + c * (1.0f - a);
                    }
                    sum += c;
                }
            }
            sum /= static_cast<float>(kSamples * kSamples);
            std::uint8_t* out = image.rgba.data() + (static_cast<std::size_t>(y) * size + x) * 4;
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
