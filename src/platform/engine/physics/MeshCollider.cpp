/*
 * Holds a checked triangle mesh and builds the Bullet shape that reads it in place. SetMesh lets
 * go of the old shape, view and mesh in that order, then describes the new arrays to Bullet;
 * BuildShape wraps that view at the asked scale.
 */
#include "platform/engine/physics/MeshCollider.h"

#include "platform/engine/World.h"
#include "platform/engine/physics/BulletConvert.h"

namespace engine {

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
    if (mesh) {
        std::string problem = mesh->Problem();
        if (!problem.empty()) {
            world().log().Error(DebugName() + ": the mesh is refused: " + problem);
            mesh.reset();
        }
    }
    // The shape built over the old triangles goes before they do.
    DropShape();
    triangles_.reset();
    mesh_ = std::move(mesh);
    // With no mesh, or a refused one, triangles_ stays empty and BuildShape returns null.
    if (!mesh_) return;
    // Bullet reads the vertices and indices in place; mesh_ keeps them alive.
    auto array = std::make_unique<btTriangleIndexVertexArray>();
    btIndexedMesh part;
    part.m_numTriangles = mesh_->triangleCount();
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh_->indices.data());
    // The step from one triangle to the next: three indices of 4 bytes, 12 in all.
    part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
    part.m_numVertices = static_cast<int>(mesh_->vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh_->vertices.data());
    part.m_vertexStride = sizeof(Vec3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    array->addIndexedMesh(part, PHY_INTEGER);
    triangles_ = std::move(array);
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vec3& scale) const {
    if (!triangles_) return nullptr;
    auto shape = std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true, true);
    // A scale of 0 on an axis becomes 0.0001, so the shape is never quite flat.
    if (scale != Vec3{1.0f}) shape->setLocalScaling(bullet::ToBt(glm::max(scale, Vec3{1e-4f})));
    return shape;
}

}  // namespace engine
