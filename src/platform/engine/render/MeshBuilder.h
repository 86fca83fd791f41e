#pragma once

#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/render/Mesh.h"

namespace engine {

// Puts a model together from simple solids into one triangle mesh: tapered blocks, round
// rods and cones, capsules, domes and ellipsoids. Every solid is given in its own axes and
// moved into the mesh's by the current placement; every vertex of a solid takes the current
// texture coordinate, so a model coloured from a palette texture (one cell a colour) draws
// with one material in one call. Triangles turn counter-clockwise about their outward normal,
// as the engine's shapes do, also under a mirroring placement.
class MeshBuilder {
public:
    explicit MeshBuilder(std::string name = "model");

    // The move from the next solids' axes into the mesh's; identity at the start.
    void SetPlacement(const Mat4& placement);
    const Mat4& placement() const { return placement_; }
    // A placement from a position and Euler angles in degrees (the engine's order).
    static Mat4 Place(const Vec3& position, const Vec3& eulerDegrees = Vec3{0.0f});
    // The texture coordinate of the next solids' vertices.
    void SetUv(const Vec2& uv) { uv_ = uv; }

    // A block of size about centre whose top face (+Y) is scaled by topScale across X and Z:
    // a box when it is 1, a wedge or a frustum of a pyramid when not.
    void Box(const Vec3& center, const Vec3& size, const Vec2& topScale = Vec2{1.0f});
    // A round solid along +Y from base, height high, radius bottomRadius at the base and
    // topRadius at the top (0 for a cone), with flat ends where the radius is not 0.
    void Frustum(const Vec3& base, float height, float bottomRadius, float topRadius, int segments);
    // A rod with round ends along Y about centre: height is the whole length, ends included.
    void Capsule(const Vec3& center, float radius, float height, int segments);
    // The upper half of a sphere on a flat base at base, closed underneath.
    void Dome(const Vec3& base, float radius, int segments);
    // A sphere about centre stretched to radii along X, Y and Z.
    void Ellipsoid(const Vec3& center, const Vec3& radii, int segments);

    int vertexCount() const { return mesh_->vertexCount(); }
    int triangleCount() const { return mesh_->triangleCount(); }
    // The mesh built so far, its bounds set; the builder starts an empty one after it.
    std::shared_ptr<Mesh> Build();

private:
    // One ring of a round solid: its height, radius and the outline's normal (up, outward).
    struct Ring {
        float y, r, ny, nr;
    };
    void Lathe(const Vec3& origin, const Ring* rings, int count, const Vec3& stretch, int segments);
    void Disc(const Vec3& centre, float radius, bool up, int segments);
    std::uint32_t Vertex(const Vec3& position, const Vec3& normal);
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

    std::string name_;
    std::shared_ptr<Mesh> mesh_;
    Mat4 placement_{1.0f};
    glm::mat3 normalMatrix_{1.0f};
    bool mirrored_ = false;
    Vec2 uv_{0.5f};
};

}  // namespace engine
