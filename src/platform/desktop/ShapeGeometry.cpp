#include "platform/desktop/ShapeGeometry.h"

#include <cmath>

namespace desktop {

namespace {

using engine::Vec2;
using engine::Vec3;
constexpr float kPi = engine::math::kPi;

void Vertex(ShapeGeometry& g, Vec3 p, Vec3 n, Vec2 uv) {
    g.vertices.insert(g.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
}

// A flat rectangle: centre c, edges u and v (half lengths). The engine's space is left-handed,
// so the outward normal of a rectangle wound u then v is -(u x v) as glm computes it.
void Face(ShapeGeometry& g, Vec3 c, Vec3 u, Vec3 v) {
    auto base = static_cast<std::uint32_t>(g.vertexCount());
    Vec3 n = -glm::normalize(glm::cross(u, v));
    Vertex(g, c - u - v, n, {0, 0});
    Vertex(g, c + u - v, n, {1, 0});
    Vertex(g, c + u + v, n, {1, 1});
    Vertex(g, c - u + v, n, {0, 1});
    g.indices.insert(g.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A surface of revolution about Y from rings (radius, height, the normal's radial and upward
// parts, texture row), bottom to top, with `segments` steps around.
struct Ring {
    float radius, y, nr, ny, v;
};

void Lathe(ShapeGeometry& g, const std::vector<Ring>& rings, int segments) {
    auto base = static_cast<std::uint32_t>(g.vertexCount());
    for (const Ring& r : rings) {
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float c = std::cos(a), sn = std::sin(a);
            Vertex(g, {r.radius * c, r.y, r.radius * sn},
                   glm::normalize(Vec3{r.nr * c, r.ny, r.nr * sn}),
                   {static_cast<float>(s) / static_cast<float>(segments), r.v});
        }
    }
    auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t ring = 0; ring + 1 < rings.size(); ++ring) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            std::uint32_t a = base + ring * stride + s, b = a + 1, c = a + stride, d = c + 1;
            g.indices.insert(g.indices.end(), {a, b, c, b, d, c});
        }
    }
}

// A flat disc at height y facing up (or down), closing a cylinder.
void Cap(ShapeGeometry& g, float y, float radius, bool up, int segments) {
    auto centre = static_cast<std::uint32_t>(g.vertexCount());
    Vec3 n{0, up ? 1.0f : -1.0f, 0};
    Vertex(g, {0, y, 0}, n, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        Vertex(g, {radius * std::cos(a), y, radius * std::sin(a)}, n,
               {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        std::uint32_t a = centre + 1 + s, b = a + 1;
        if (up)
            g.indices.insert(g.indices.end(), {centre, a, b});
        else
            g.indices.insert(g.indices.end(), {centre, b, a});
    }
}

// Rings of a hemisphere-capped profile: radius r, the straight part from -half to +half.
std::vector<Ring> CapsuleRings(float r, float half, int stacks) {
    std::vector<Ring> rings;
    float total = 2.0f * half + 2.0f * r;
    auto v = [&](float y) { return (y + half + r) / total; };
    for (int i = 0; i <= stacks; ++i) {  // lower hemisphere, south pole up to the equator
        float phi = -kPi / 2 + (kPi / 2) * static_cast<float>(i) / static_cast<float>(stacks);
        float y = -half + r * std::sin(phi);
        rings.push_back({r * std::cos(phi), y, std::cos(phi), std::sin(phi), v(y)});
    }
    for (int i = 0; i <= stacks; ++i) {  // upper hemisphere, equator up to the north pole
        float phi = (kPi / 2) * static_cast<float>(i) / static_cast<float>(stacks);
        float y = half + r * std::sin(phi);
        rings.push_back({r * std::cos(phi), y, std::cos(phi), std::sin(phi), v(y)});
    }
    return rings;
}

}  // namespace

ShapeGeometry ShapeGeometry::Build(Shape shape) {
    ShapeGeometry g;
    constexpr int kSegments = 20;
    switch (shape) {
        case Shape::Box:
            Face(g, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 0.5f, 0});
            Face(g, {-0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, 0.5f});
            Face(g, {0, 0.5f, 0}, {0.5f, 0, 0}, {0, 0, 0.5f});
            Face(g, {0, -0.5f, 0}, {0, 0, 0.5f}, {0.5f, 0, 0});
            Face(g, {0, 0, 0.5f}, {0, 0.5f, 0}, {0.5f, 0, 0});
            Face(g, {0, 0, -0.5f}, {0.5f, 0, 0}, {0, 0.5f, 0});
            break;
        case Shape::Sphere:
            Lathe(g, CapsuleRings(0.5f, 0.0f, kSegments / 2 - 2), kSegments);
            break;
        case Shape::Capsule:
            Lathe(g, CapsuleRings(0.5f, 0.5f, kSegments / 2 - 2), kSegments);
            break;
        case Shape::Cylinder:
            Lathe(g, {{0.5f, -1.0f, 1, 0, 0}, {0.5f, 1.0f, 1, 0, 1}}, kSegments);
            Cap(g, 1.0f, 0.5f, true, kSegments);
            Cap(g, -1.0f, 0.5f, false, kSegments);
            break;
        case Shape::Plane:
            Face(g, {0, 0, 0}, {5.0f, 0, 0}, {0, 0, 5.0f});
            break;
        case Shape::Quad:
            Face(g, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0});
            break;
    }
    return g;
}

}  // namespace desktop
