#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

// Triangles for a MeshCollider, in the object's own axes: vertices, three indices per
// triangle and, optionally, one texture coordinate per vertex. Shared between colliders.
struct CollisionMesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Vec2> uvs;

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Empty when the mesh is usable; otherwise what is wrong with it.
    std::string Problem() const;
};

}  // namespace engine
