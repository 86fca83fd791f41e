#include "platform/engine/render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace engine {

namespace {

using math::kPi;

// Fewer than three sides is no solid; past 64 a phone pays for roundness no one sees.
int Sides(int segments) {
    return std::clamp(segments, 3, 64);
}

}  // namespace

MeshBuilder::MeshBuilder(std::string name) : name_(std::move(name)) {
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = name_;
}

Mat4 MeshBuilder::Place(const Vec3& position, const Vec3& eulerDegrees) {
    return glm::translate(Mat4{1.0f}, position) * glm::mat4_cast(math::Euler(eulerDegrees));
}

void MeshBuilder::SetPlacement(const Mat4& placement) {
    placement_ = placement;
    const glm::mat3 linear{placement};
    normalMatrix_ = glm::transpose(glm::inverse(linear));
    mirrored_ = glm::determinant(linear) < 0.0f;
}

std::uint32_t MeshBuilder::Vertex(const Vec3& position, const Vec3& normal) {
    mesh_->positions.push_back(Vec3{placement_ * Vec4{position, 1.0f}});
    mesh_->normals.push_back(math::NormalizedOrZero(normalMatrix_ * normal));
    mesh_->uvs.push_back(uv_);
    return static_cast<std::uint32_t>(mesh_->positions.size() - 1);
}

void MeshBuilder::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // A mirroring placement turns the winding round; turning it back keeps the front outside.
    if (mirrored_) std::swap(b, c);
    mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
}

void MeshBuilder::Box(const Vec3& center, const Vec3& size, const Vec2& topScale) {
    const Vec3 h = size * 0.5f;
    // Bottom corners, then top corners, each turning counter-clockwise seen from above.
    Vec3 c[8] = {{-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z},
                 {-h.x, h.y, -h.z},  {-h.x, h.y, h.z},  {h.x, h.y, h.z},  {h.x, h.y, -h.z}};
    for (int i = 4; i < 8; ++i) {
        c[i].x *= topScale.x;
        c[i].z *= topScale.y;
    }
    for (Vec3& p : c)
        p += center;
    // Each face by its corners turning counter-clockwise seen from outside.
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    for (const auto& f : faces) {
        const Vec3 area = glm::cross(c[f[1]] - c[f[0]], c[f[3]] - c[f[0]]) +
                          glm::cross(c[f[3]] - c[f[2]], c[f[1]] - c[f[2]]);
        // A face tapered to an edge or a point has nothing to show.
        if (glm::length(area) < 1e-9f) continue;
        const Vec3 n = glm::normalize(area);
        std::uint32_t v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = Vertex(c[f[i]], n);
        // A tapered face may come to a point at one corner: only its other half is drawn.
        for (const auto& t : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}})
            if (glm::length(glm::cross(c[f[t[1]]] - c[f[t[0]]], c[f[t[2]]] - c[f[t[0]]])) > 1e-9f)
                Triangle(v[t[0]], v[t[1]], v[t[2]]);
    }
}

void MeshBuilder::Lathe(const Vec3& origin, const Ring* rings, int count, const Vec3& stretch,
                        int segments) {
    const auto base = static_cast<std::uint32_t>(mesh_->positions.size());
    for (int i = 0; i < count; ++i) {
        const Ring& ring = rings[i];
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * float(s) / float(segments);
            const float c = std::cos(a), sn = std::sin(a);
            const Vec3 p{ring.r * c, ring.y, ring.r * sn};
            // A stretched outline's normal shrinks along the stretched axes.
            const Vec3 n{ring.nr * c / stretch.x, ring.ny / stretch.y, ring.nr * sn / stretch.z};
            Vertex(origin + p * stretch, n);
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int i = 0; i + 1 < count; ++i)
        for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
            const std::uint32_t a = base + std::uint32_t(i) * row + s, b = a + 1, c = a + row,
                                d = c + 1;
            // The slivers that collapse at a point are left out.
            if (rings[i].r > 0.0f) Triangle(a, c, b);
            if (rings[i + 1].r > 0.0f) Triangle(b, c, d);
        }
}

void MeshBuilder::Disc(const Vec3& centre, float radius, bool up, int segments) {
    const Vec3 n{0.0f, up ? 1.0f : -1.0f, 0.0f};
    const std::uint32_t mid = Vertex(centre, n);
    std::vector<std::uint32_t> rim;
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * kPi * float(s) / float(segments);
        rim.push_back(Vertex(centre + Vec3{radius * std::cos(a), 0.0f, radius * std::sin(a)}, n));
    }
    for (int s = 0; s < segments; ++s) {
        if (up)
            Triangle(mid, rim[s + 1], rim[s]);
        else
            Triangle(mid, rim[s], rim[s + 1]);
    }
}

void MeshBuilder::Frustum(const Vec3& base, float height, float bottomRadius, float topRadius,
                          int segments) {
    segments = Sides(segments);
    bottomRadius = std::max(bottomRadius, 0.0f);
    topRadius = std::max(topRadius, 0.0f);
    // The side's normal leans up as the solid narrows.
    const float slope = bottomRadius - topRadius;
    const float len = std::sqrt(height * height + slope * slope);
    const float nr = len > 0.0f ? height / len : 1.0f, ny = len > 0.0f ? slope / len : 0.0f;
    const Ring rings[2] = {{0.0f, bottomRadius, ny, nr}, {height, topRadius, ny, nr}};
    Lathe(base, rings, 2, Vec3{1.0f}, segments);
    if (bottomRadius > 0.0f) Disc(base, bottomRadius, false, segments);
    if (topRadius > 0.0f) Disc(base + Vec3{0.0f, height, 0.0f}, topRadius, true, segments);
}

void MeshBuilder::Capsule(const Vec3& center, float radius, float height, int segments) {
    segments = Sides(segments);
    radius = std::max(radius, 0.0f);
    const float half = std::max(height * 0.5f - radius, 0.0f);
    const int quarter = std::max(segments / 4, 2);
    std::vector<Ring> rings;
    for (int i = 0; i <= quarter; ++i) {  // the bottom end, pole to equator
        const float a = -0.5f * kPi + 0.5f * kPi * float(i) / float(quarter);
        rings.push_back(
            {-half + radius * std::sin(a), radius * std::cos(a), std::sin(a), std::cos(a)});
    }
    for (int i = 0; i <= quarter; ++i) {  // the top end, equator to pole
        const float a = 0.5f * kPi * float(i) / float(quarter);
        rings.push_back(
            {half + radius * std::sin(a), radius * std::cos(a), std::sin(a), std::cos(a)});
    }
    rings.front().r = 0.0f;
    rings.back().r = 0.0f;
    Lathe(center, rings.data(), static_cast<int>(rings.size()), Vec3{1.0f}, segments);
}

void MeshBuilder::Dome(const Vec3& base, float radius, int segments) {
    segments = Sides(segments);
    radius = std::max(radius, 0.0f);
    const int quarter = std::max(segments / 4, 2);
    std::vector<Ring> rings;
    for (int i = 0; i <= quarter; ++i) {
        const float a = 0.5f * kPi * float(i) / float(quarter);
        rings.push_back({radius * std::sin(a), radius * std::cos(a), std::sin(a), std::cos(a)});
    }
    rings.back().r = 0.0f;
    Lathe(base, rings.data(), static_cast<int>(rings.size()), Vec3{1.0f}, segments);
    Disc(base, radius, false, segments);
}

void MeshBuilder::Ellipsoid(const Vec3& center, const Vec3& radii, int segments) {
    segments = Sides(segments);
    // An even count of bands from pole to pole puts a ring on the equator: with an odd one
    // the widest rings sit either side of it and the solid falls short of its radii.
    const int half = std::max((segments / 2 + 1) & ~1, 2);
    std::vector<Ring> rings;
    for (int i = 0; i <= half; ++i) {
        const float a = -0.5f * kPi + kPi * float(i) / float(half);
        rings.push_back({std::sin(a), std::cos(a), std::sin(a), std::cos(a)});
    }
    rings.front().r = 0.0f;
    rings.back().r = 0.0f;
    const Vec3 stretch = glm::max(radii, Vec3{1e-4f});
    Lathe(center, rings.data(), static_cast<int>(rings.size()), stretch, segments);
}

std::shared_ptr<Mesh> MeshBuilder::Build() {
    mesh_->MarkChanged();
    std::shared_ptr<Mesh> out = std::move(mesh_);
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = name_;
    return out;
}

}  // namespace engine
