/*
 * Checks a triangle mesh before use and describes the first problem found, going from the index
 * count to index range, vertex values and texture coordinates.
 */
#include "platform/engine/physics/CollisionMesh.h"

#include <cmath>

namespace engine {

std::string CollisionMesh::Problem() const {
    if (indices.empty()) return "it has no triangles";
    if (indices.size() % 3 != 0)
        return std::to_string(indices.size()) + " indices do not make whole triangles";
    // Indices start at zero, so with 4 vertices an index of 3 passes and 4 is refused.
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertices.size())
            return "index " + std::to_string(i) + " is " + std::to_string(indices[i]) +
                   ", past the last of " + std::to_string(vertices.size()) + " vertices";
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (!std::isfinite(vertices[i].x) || !std::isfinite(vertices[i].y) ||
            !std::isfinite(vertices[i].z))
            return "vertex " + std::to_string(i) + " is not a finite point";
    // Texture coordinates may be absent, but if present there must be one per vertex.
    if (!uvs.empty() && uvs.size() != vertices.size())
        return std::to_string(uvs.size()) + " texture coordinates for " +
               std::to_string(vertices.size()) + " vertices";
    return {};
}

}  // namespace engine
