#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

// The simple shapes every scene is built from, in the usual unit sizes: a 1-unit box, a sphere
// 1 across, a capsule and a cylinder 1 across and 2 high along Y, a 10 x 10 plane facing +Y
// and a 1 x 1 quad in XY facing -Z (towards a camera looking down +Z).
enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Plane, Quad };

// An axis-aligned box by centre and half size.
struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};
};

// A triangle mesh as the renderer uploads it: positions, normals and texture coordinates per
// vertex, three indices per triangle. Triangles turn counter-clockwise about their outward
// normal in the engine's own axes; the renderer's view flips Z, so on screen front faces run
// clockwise. Changing the arrays needs MarkChanged, which bumps the version the renderer
// compares to re-upload.
class Mesh {
public:
    static std::shared_ptr<Mesh> Create(PrimitiveShape shape);
    static const char* ShapeName(PrimitiveShape shape);

    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;  // (0, 0) is the bottom left of a texture
    std::vector<std::uint32_t> indices;

    int vertexCount() const { return static_cast<int>(positions.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    const Bounds& bounds() const { return bounds_; }
    std::uint32_t version() const { return version_; }
    // Recomputes the bounds and bumps the version after the arrays changed.
    void MarkChanged();
    // Whether the arrays agree: as many normals and coordinates as positions, whole
    // triangles, indices in range. The reason in error when they do not.
    bool Validate(std::string* error = nullptr) const;
    // The texture coordinate at a point of a triangle given by its barycentric weights (as a
    // ray hit reports them); false for a triangle that does not exist.
    bool TextureCoordAt(int triangle, const Vec3& barycentric, Vec2* uv) const;

private:
    Bounds bounds_;
    std::uint32_t version_ = 0;
};

}  // namespace engine
