#pragma once

#include <cstdint>
#include <vector>

#include "platform/desktop/RenderFrame.h"

namespace desktop {

// Vertices and triangles of the built-in shapes, sized as the engine's shapes are: a unit box,
// a sphere of diameter 1, a capsule and a cylinder 2 high and 1 across, a 10 x 10 plane facing
// up and a unit quad facing -Z (towards a camera that looks along +Z). Triangles wind
// counter-clockwise seen from outside; texture coordinate (0, 0) is a face's bottom left.
struct ShapeGeometry {
    // Interleaved: position (3), normal (3), texture coordinate (2).
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;

    static constexpr int kFloatsPerVertex = 8;
    int vertexCount() const { return static_cast<int>(vertices.size()) / kFloatsPerVertex; }

    static ShapeGeometry Build(Shape shape);
};

}  // namespace desktop
