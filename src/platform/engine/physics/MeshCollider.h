#pragma once

#include <memory>

#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/CollisionMesh.h"

class btStridingMeshInterface;

namespace engine {

// Fixed triangle-mesh geometry (level architecture, terrain). It never joins a rigid body and
// only ever collides with moving bodies and characters; rays hitting it report the triangle
// and the texture coordinate under the hit. Rays do not hit triangles from behind.
class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    const std::shared_ptr<const CollisionMesh>& mesh() const { return mesh_; }
    // A broken mesh (indices out of range, uvs not matching the vertices) is refused with a
    // message and the collider stays empty.
    void SetMesh(std::shared_ptr<const CollisionMesh> mesh);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
    bool CanJoinBody() const override { return false; }

private:
    std::shared_ptr<const CollisionMesh> mesh_;
    // Bullet's view of mesh_, kept as long as a shape built from it.
    mutable std::unique_ptr<btStridingMeshInterface> triangles_;
};

}  // namespace engine
