/*
 * Builds each shape's mesh on the CPU and checks it from two sides, with no window or renderer.
 * One test walks the index list three at a time and compares winding with the stored normals; the
 * other scans the vertices for their bounding box. Both read the interleaved vertex floats through
 * the same two helpers, which do no range check of their own.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/desktop/ShapeGeometry.h"

namespace {

using desktop::Shape;
using desktop::ShapeGeometry;
using engine::Vec3;

Vec3 Position(const ShapeGeometry& g, std::uint32_t i) {
    const float* v = &g.vertices[i * ShapeGeometry::kFloatsPerVertex];
    return {v[0], v[1], v[2]};
}

// The normal's three floats directly follow the position's, hence the offset of 3 within the
// vertex.
Vec3 Normal(const ShapeGeometry& g, std::uint32_t i) {
    const float* v = &g.vertices[i * ShapeGeometry::kFloatsPerVertex + 3];
    return {v[0], v[1], v[2]};
}

// Back faces are culled, so a triangle wound the wrong way is a hole in the shape. In the
// engine's left-handed space a triangle faces -(e1 x e2); that face must agree with the normals
// the vertices carry, and the normals must point away from the shape's middle.
TEST(ShapeGeometry, EveryTriangleFacesOutwardAndAgreesWithItsNormals) {
    const Shape shapes[] = {Shape::Box,      Shape::Sphere, Shape::Capsule,
                            Shape::Cylinder, Shape::Plane,  Shape::Quad};
    for (Shape shape : shapes) {
        ShapeGeometry g = ShapeGeometry::Build(shape);
        ASSERT_GT(g.indices.size(), 0u);
        ASSERT_EQ(g.indices.size() % 3, 0u);
        int wrong = 0, inward = 0;
        for (std::size_t t = 0; t < g.indices.size(); t += 3) {
            std::uint32_t a = g.indices[t], b = g.indices[t + 1], c = g.indices[t + 2];
            // Must come before the reads below: a failed ASSERT leaves the test, so a bad index is
            // never used to reach into the vertices.
            ASSERT_LT(std::max({a, b, c}), static_cast<std::uint32_t>(g.vertexCount()));
            // With a = (0,0,0), b = (1,0,0), c = (0,1,0) the cross product is (0,0,1), so the face
            // points to (0,0,-1).
            Vec3 face =
                -glm::cross(Position(g, b) - Position(g, a), Position(g, c) - Position(g, a));
            if (glm::length(face) < 1e-9f) continue;  // a sliver at a pole
            Vec3 n = Normal(g, a) + Normal(g, b) + Normal(g, c);
            if (glm::dot(face, n) <= 0.0f) ++wrong;
            Vec3 middle = (Position(g, a) + Position(g, b) + Position(g, c)) / 3.0f;
            // The flat shapes pass through the origin, so their normals are perpendicular to the
            // middle and the dot product would be zero, counting as inward.
            if (shape != Shape::Plane && shape != Shape::Quad && glm::dot(n, middle) <= 0.0f)
                ++inward;
        }
        EXPECT_EQ(wrong, 0) << "shape " << static_cast<int>(shape);
        EXPECT_EQ(inward, 0) << "shape " << static_cast<int>(shape);
    }
}

TEST(ShapeGeometry, ShapesHaveTheEngineSizes) {
    struct Case {
        Shape shape;
        Vec3 min, max;
    };
    const Case cases[] = {
        {Shape::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {Shape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {Shape::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {Shape::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {Shape::Plane, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
        {Shape::Quad, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
    };
    for (const Case& c : cases) {
        ShapeGeometry g = ShapeGeometry::Build(c.shape);
        // Starting inverted lets the first vertex set both bounds; a shape without vertices would
        // keep these values and fail.
        Vec3 lo{1e9f}, hi{-1e9f};
        for (int i = 0; i < g.vertexCount(); ++i) {
            lo = glm::min(lo, Position(g, static_cast<std::uint32_t>(i)));
            hi = glm::max(hi, Position(g, static_cast<std::uint32_t>(i)));
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(lo[k], c.min[k], 1e-4f) << "shape " << static_cast<int>(c.shape);
            EXPECT_NEAR(hi[k], c.max[k], 1e-4f) << "shape " << static_cast<int>(c.shape);
        }
    }
}

}  // namespace
