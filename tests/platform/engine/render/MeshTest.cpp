/*
 * Checks the built-in shapes for size, winding and normals, then a mesh's texture lookup and
 * validation. The second test damages a copy of the quad step by step, so each stage depends on
 * the damage left by the one before.
 */
#include <gtest/gtest.h>

#include "platform/engine/render/Mesh.h"

using engine::Mesh;
using engine::PrimitiveShape;
using engine::Vec3;

namespace {

TEST(MeshTest, ShapesAreWholeFacingOutAndOfTheirSize) {
    // Extents are half sizes: the capsule is 2 tall and the plane 10 by 10.
    struct Row {
        PrimitiveShape shape;
        Vec3 extents;
        bool closed;
    };
    const Row rows[] = {
        {PrimitiveShape::Box, {0.5f, 0.5f, 0.5f}, true},
        {PrimitiveShape::Sphere, {0.5f, 0.5f, 0.5f}, true},
        {PrimitiveShape::Capsule, {0.5f, 1.0f, 0.5f}, true},
        {PrimitiveShape::Cylinder, {0.5f, 1.0f, 0.5f}, true},
        {PrimitiveShape::Plane, {5.0f, 0.0f, 5.0f}, false},
        {PrimitiveShape::Quad, {0.5f, 0.5f, 0.0f}, false},
    };
    for (const Row& row : rows) {
        auto mesh = Mesh::Create(row.shape);
        SCOPED_TRACE(mesh->name);
        std::string error;
        ASSERT_TRUE(mesh->Validate(&error)) << error;
        ASSERT_GT(mesh->triangleCount(), 0);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(mesh->bounds().extents[axis], row.extents[axis], 1e-4);
        EXPECT_NEAR(glm::length(mesh->bounds().center), 0.0f, 1e-4);
        for (int t = 0; t < mesh->triangleCount(); ++t) {
            const auto* i = &mesh->indices[size_t(t) * 3];
            const Vec3 a = mesh->positions[i[0]], b = mesh->positions[i[1]],
                       c = mesh->positions[i[2]];
            const Vec3 face = glm::cross(b - a, c - a);
            // Unlike a builder's solids, these shapes may not contain even a sliver.
            ASSERT_GT(glm::length(face), 0.0f) << "triangle " << t << " is degenerate";
            // The winding agrees with the vertex normals, and a closed shape faces outward.
            ASSERT_GT(glm::dot(face, mesh->normals[i[0]]), 0.0f) << "triangle " << t;
            // Plane and quad pass through the origin, so this product would be zero for them and
            // fail.
            if (row.closed) {
                ASSERT_GT(glm::dot(face, (a + b + c) / 3.0f), 0.0f) << "triangle " << t;
            }
        }
        for (const auto& uv : mesh->uvs) {
            EXPECT_GE(uv.x, -1e-5f);
            EXPECT_LE(uv.x, 1.0f + 1e-5f);
        }
    }
    EXPECT_EQ(Mesh::Create(PrimitiveShape::Quad)->normals[0], Vec3(0, 0, -1));
    EXPECT_EQ(Mesh::Create(PrimitiveShape::Plane)->normals[0], Vec3(0, 1, 0));
}

TEST(MeshTest, HitPointsGiveTextureCoordinatesAndBadMeshesAreNamed) {
    auto quad = Mesh::Create(PrimitiveShape::Quad);
    engine::Vec2 uv;
    // The middle of the first triangle's long edge is the middle of the quad.
    ASSERT_TRUE(quad->TextureCoordAt(0, {0.5f, 0.0f, 0.5f}, &uv));
    // The weights are half the first corner, none of the second and half the third.
    EXPECT_NEAR(uv.x, 0.5f, 1e-6);
    EXPECT_NEAR(uv.y, 0.5f, 1e-6);
    // The quad's triangles are 0 and 1, so 2 is just past the end.
    EXPECT_FALSE(quad->TextureCoordAt(2, {1, 0, 0}, &uv));
    EXPECT_FALSE(quad->TextureCoordAt(-1, {1, 0, 0}, &uv));

    Mesh broken = *quad;
    // Seven indices leave one over, and that is reported before the bad value.
    broken.indices.push_back(99);
    std::string error;
    EXPECT_FALSE(broken.Validate(&error));
    EXPECT_NE(error.find("whole triangles"), std::string::npos);
    // Nine indices make whole triangles again, so now the out-of-range 99 is named.
    broken.indices.insert(broken.indices.end(), {0, 1});
    EXPECT_FALSE(broken.Validate(&error));
    EXPECT_NE(error.find("index 99"), std::string::npos);
    const auto version = broken.version();
    // The new position has no normal to go with it, and this must be named although 99 is still
    // there. The arrays are edited directly; MarkChanged is what raises the version.
    broken.positions.push_back({9, 9, 9});
    broken.MarkChanged();
    EXPECT_GT(broken.version(), version);
    EXPECT_FALSE(broken.Validate(&error));
    EXPECT_NE(error.find("must match"), std::string::npos);
}

}  // namespace
