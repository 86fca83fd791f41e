#pragma once

// Conversions between the engine's glm types and Bullet's. Internal to the physics folder:
// nothing outside it sees a Bullet header.

#include <btBulletDynamicsCommon.h>

#include "platform/engine/Math.h"

namespace engine::bullet {

inline btVector3 ToBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 ToVec3(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Quat& rotation, const Vec3& position) {
    return btTransform(ToBt(rotation), ToBt(position));
}

}  // namespace engine::bullet
