/*
 * Builds the primitive shapes and keeps a mesh's bounds and version up to date. Create picks a
 * shape and has Lathe turn round sides, Cap close a cylinder's ends and Grid lay flat faces. These
 * three number their vertices from the current end of positions, so several can add to one mesh as
 * long as positions, normals and uvs grow together. MarkChanged comes last, because the bounds are
 * taken from the finished positions. Validate and TextureCoordAt only read the arrays.
 */
#include "platform/engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

using math::kPi;

// A point of the outline a round shape is turned from: height, radius, the outline's normal
// (up and outward parts) and the texture row.
struct ProfilePoint {
    float y, r, ny, nr, v;
};

// Turns an outline, bottom to top, about the Y axis.
void Lathe(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (const ProfilePoint& p : profile) {
        // Runs to segments inclusive: the last vertex lies where the first does but has u = 0
        // instead of 1, so the texture closes at the seam rather than running backwards across the
        // last strip.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * float(s) / float(segments);
            const float c = std::cos(a), sn = std::sin(a);
            m.positions.push_back({p.r * c, p.y, p.r * sn});
            m.normals.push_back(math::NormalizedOrZero(Vec3{p.nr * c, p.ny, p.nr * sn}));
            m.uvs.push_back({1.0f - float(s) / float(segments), p.v});
        }
    }
    // A ring holds segments + 1 vertices, so adding row moves an index to the same angle one ring
    // up. The winding below faces outward only when the profile runs from bottom to top.
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t i = 0; i + 1 < profile.size(); ++i) {
        for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
            const std::uint32_t a = base + i * row + s, b = a + 1, c = a + row, d = c + 1;
            // Skip the slivers that collapse at a pole.
            if (profile[i].r > 0.0f) m.indices.insert(m.indices.end(), {a, c, b});
            // On a ring of zero radius neighbouring vertices coincide, so just one triangle of
            // each pair has any area. Testing for more than zero also catches a pole radius that
            // rounding left slightly negative.
            if (profile[i + 1].r > 0.0f) m.indices.insert(m.indices.end(), {b, c, d});
        }
    }
}

// A flat disc facing up (+Y) or down, at height y.
void Cap(Mesh& m, float y, float radius, bool up, int segments) {
    // The cap has its own vertices even where its rim meets a side wall, because the two need
    // different normals for a hard edge. With 24 segments it adds 26 vertices: the centre and 25
    // on the rim.
    const auto centre = static_cast<std::uint32_t>(m.positions.size());
    const Vec3 n{0.0f, up ? 1.0f : -1.0f, 0.0f};
    m.positions.push_back({0.0f, y, 0.0f});
    m.normals.push_back(n);
    m.uvs.push_back({0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * kPi * float(s) / float(segments);
        m.positions.push_back({radius * std::cos(a), y, radius * std::sin(a)});
        m.normals.push_back(n);
        m.uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
        const std::uint32_t a = centre + 1 + s, b = a + 1;
        // Angles turn from +X towards +Z, which is clockwise seen from above, so the upward cap
        // takes the rim pair in reverse.
        if (up)
            m.indices.insert(m.indices.end(), {centre, b, a});
        else
            m.indices.insert(m.indices.end(), {centre, a, b});
    }
}

// A grid in a plane through the origin: u and v span it, normal = cross(u, v).
void Grid(Mesh& m, const Vec3& origin, const Vec3& u, const Vec3& v, int cells) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    // u and v must be neither zero nor parallel, or the cross product has no direction to
    // normalize.
    const Vec3 n = glm::normalize(glm::cross(u, v));
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            const float fu = float(i) / float(cells), fv = float(j) / float(cells);
            m.positions.push_back(origin + u * fu + v * fv);
            m.normals.push_back(n);
            m.uvs.push_back({fu, fv});
        }
    // Rows of cells + 1 vertices: 10 cells give 11 x 11 = 121 vertices and 200 triangles.
    const auto row = static_cast<std::uint32_t>(cells + 1);
    for (std::uint32_t j = 0; j < std::uint32_t(cells); ++j)
        for (std::uint32_t i = 0; i < std::uint32_t(cells); ++i) {
            const std::uint32_t a = base + j * row + i, b = a + 1, c = a + row, d = c + 1;
            m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
        }
}

// Returns rings + 1 points from bottom to top for either half, the order Lathe needs, with v
// running from v0 to v1. The lower half counts its angle down from the pole and negates ny, so its
// normals point down and out.
std::vector<ProfilePoint> Hemisphere(float centreY, float radius, bool upper, float v0, float v1,
                                     int rings) {
    std::vector<ProfilePoint> out;
    for (int i = 0; i <= rings; ++i) {
        // From the equator to the pole (upper) or the pole to the equator (lower).
        float a = (upper ? float(i) : float(rings - i)) / float(rings) * 0.5f * kPi;
        float ny = std::sin(a) * (upper ? 1.0f : -1.0f), nr = std::cos(a);
        float v = upper ? v0 + (v1 - v0) * float(i) / float(rings)
                        : v0 + (v1 - v0) * float(i) / float(rings);
        out.push_back({centreY + radius * ny, radius * nr, ny, nr, v});
    }
    return out;
}

}  // namespace

const char* Mesh::ShapeName(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Box:
            return "box";
        case PrimitiveShape::Sphere:
            return "sphere";
        case PrimitiveShape::Capsule:
            return "capsule";
        case PrimitiveShape::Cylinder:
            return "cylinder";
        case PrimitiveShape::Plane:
            return "plane";
        case PrimitiveShape::Quad:
            return "quad";
    }
    return "mesh";
}

std::shared_ptr<Mesh> Mesh::Create(PrimitiveShape shape) {
    auto m = std::make_shared<Mesh>();
    m->name = ShapeName(shape);
    constexpr int kSegments = 24;
    switch (shape) {
        case PrimitiveShape::Box: {
            // Each face a grid of one cell: u, v across it, normal outward.
            const Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
            struct Face {
                Vec3 origin, u, v;
            };
            const Face faces[] = {{{0.5f, -0.5f, -0.5f}, z, y},    // +X
                                  {{-0.5f, -0.5f, 0.5f}, -z, y},   // -X
                                  {{-0.5f, 0.5f, -0.5f}, z, x},    // +Y
                                  {{-0.5f, -0.5f, -0.5f}, x, z},   // -Y
                                  {{0.5f, -0.5f, 0.5f}, -x, y},    // +Z
                                  {{-0.5f, -0.5f, -0.5f}, x, y}};  // -Z
            for (const Face& f : faces) {
                Grid(*m, f.origin, f.u, f.v, 1);
                // Grid's normal is cross(u, v); flip the faces where that points inward.
                const Vec3 centre = f.origin + (f.u + f.v) * 0.5f;
                // A one-cell Grid has just appended 6 indices and 4 vertices; the flip below
                // reaches back over exactly those, so it depends on the cell count staying 1.
                const auto first = m->indices.size() - 6;
                // For +X, cross(z, y) is -X while the face's centre is at +0.5 on X, so the dot
                // product is -0.5 and the face is flipped. The four sides flip; top and bottom do
                // not. Winding and normals must turn together, and the texture coordinates stay as
                // they are.
                if (glm::dot(glm::cross(f.u, f.v), centre) < 0.0f) {
                    for (size_t i = first; i < m->indices.size(); i += 3)
                        std::swap(m->indices[i + 1], m->indices[i + 2]);
                    for (size_t i = m->normals.size() - 4; i < m->normals.size(); ++i)
                        m->normals[i] = -m->normals[i];
                }
            }
            break;
        }
        case PrimitiveShape::Sphere: {
            auto profile = Hemisphere(0.0f, 0.5f, false, 0.0f, 0.5f, kSegments / 2);
            auto top = Hemisphere(0.0f, 0.5f, true, 0.5f, 1.0f, kSegments / 2);
            // Both halves contain the equator at v = 0.5, so the upper one starts from its second
            // point: 13 + 12 = 25 rings.
            profile.insert(profile.end(), top.begin() + 1, top.end());
            Lathe(*m, profile, kSegments);
            break;
        }
        case PrimitiveShape::Capsule: {
            auto profile = Hemisphere(-0.5f, 0.5f, false, 0.0f, 0.25f, kSegments / 4);
            auto top = Hemisphere(0.5f, 0.5f, true, 0.75f, 1.0f, kSegments / 4);
            // Both equators are kept here, at heights -0.5 and 0.5; the band Lathe lays between
            // them is the straight side, with v from 0.25 to 0.75.
            profile.insert(profile.end(), top.begin(), top.end());
            Lathe(*m, profile, kSegments);
            break;
        }
        case PrimitiveShape::Cylinder:
            Lathe(*m, {{-1.0f, 0.5f, 0.0f, 1.0f, 0.0f}, {1.0f, 0.5f, 0.0f, 1.0f, 1.0f}}, kSegments);
            Cap(*m, 1.0f, 0.5f, true, kSegments);
            Cap(*m, -1.0f, 0.5f, false, kSegments);
            break;
        case PrimitiveShape::Plane:
            // u along Z and v along X make the normal +Y. That leaves the texture's axes
            // exchanged, so the loop swaps them back and its horizontal follows X.
            Grid(*m, {-5.0f, 0.0f, -5.0f}, {0, 0, 10}, {10, 0, 0}, 10);
            for (Vec2& uv : m->uvs)
                uv = {uv.y, uv.x};
            break;
        case PrimitiveShape::Quad:
            // The same exchange as for the plane: cross(Y, X) gives the normal -Z, and the swap
            // lets the texture's horizontal follow X again.
            Grid(*m, {-0.5f, -0.5f, 0.0f}, {0, 1, 0}, {1, 0, 0}, 1);
            for (Vec2& uv : m->uvs)
                uv = {uv.y, uv.x};
            break;
    }
    m->MarkChanged();
    return m;
}

void Mesh::MarkChanged() {
    if (positions.empty()) {
        bounds_ = {};
    } else {
        // Starting from the first vertex, not from zero, keeps the origin out of the box of a mesh
        // that lies away from it.
        Vec3 lo = positions.front(), hi = positions.front();
        for (const Vec3& p : positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    ++version_;
}

// Stops at the first fault found and leaves error untouched on success. An empty mesh passes. As
// the sizes are compared first, an index that fits positions also fits normals and uvs.
bool Mesh::Validate(std::string* error) const {
    auto fail = [&](std::string why) {
        if (error != nullptr) *error = "mesh '" + name + "': " + std::move(why);
        return false;
    };
    if (normals.size() != positions.size() || uvs.size() != positions.size())
        return fail("normals and texture coordinates must match the vertices");
    if (indices.size() % 3 != 0) return fail("indices do not make whole triangles");
    for (std::uint32_t i : indices)
        if (i >= positions.size()) return fail("index " + std::to_string(i) + " is out of range");
    return true;
}

bool Mesh::TextureCoordAt(int triangle, const Vec3& barycentric, Vec2* uv) const {
    // triangleCount rounds down, so a trailing incomplete triangle is refused and t + 2 stays
    // inside indices. The index values themselves must already be in range, which Validate checks.
    // uv is not written when this returns false.
    if (triangle < 0 || triangle >= triangleCount() || uvs.size() != positions.size()) return false;
    const size_t t = static_cast<size_t>(triangle) * 3;
    *uv = uvs[indices[t]] * barycentric.x + uvs[indices[t + 1]] * barycentric.y +
          uvs[indices[t + 2]] * barycentric.z;
    return true;
}

}  // namespace engine
