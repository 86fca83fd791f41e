#pragma once

#include "platform/engine/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// The result of a ray, sphere or line cast. `hit` is false (and everything else zero) when
// nothing was struck. The pointers are valid until the end of the frame; keep a Ref to hold on
// to the collider longer.
struct RaycastHit {
    bool hit = false;
    Vec3 point{0.0f};
    // Unit surface normal at the point, facing the caster.
    Vec3 normal{0.0f};
    // Distance from the cast's origin to the point (for a sphere, how far the sphere travelled).
    float distance = 0.0f;
    Collider* collider = nullptr;
    // The body the collider belongs to, or nullptr for a collider without one.
    Rigidbody* rigidbody = nullptr;
    // The body's transform when there is a body, else the collider's.
    Transform* transform = nullptr;
    // On a mesh collider: the struck triangle, the point's barycentric weights on it, and the
    // texture coordinate interpolated there (zero when the mesh has none). -1 and zero elsewhere.
    int triangleIndex = -1;
    Vec3 barycentricCoordinate{0.0f};
    Vec2 textureCoord{0.0f};

    explicit operator bool() const { return hit; }
};

}  // namespace engine
