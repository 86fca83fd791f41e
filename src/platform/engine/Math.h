#pragma once

// Vector, quaternion and scalar helpers in the engine's conventions: Y up, +Z forward, +X right
// (left-handed), angles in degrees, Euler angles applied Z, then X, then Y.

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;

inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kBack{0, 0, -1};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kDown{0, -1, 0};
inline const Vec3 kRight{1, 0, 0};
inline const Vec3 kLeft{-1, 0, 0};
inline const Quat kIdentity{1, 0, 0, 0};

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);
float PingPong(float t, float length);
// Shortest signed difference from one angle to another, in (-180, 180].
float DeltaAngle(float from, float to);
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
bool Approximately(float a, float b);

Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float deltaTime, float maxSpeed = 1e30f);
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
Vec3 Reflect(const Vec3& direction, const Vec3& normal);
Vec3 NormalizedOrZero(const Vec3& v);
// Unsigned angle between two vectors in degrees, 0..180; 0 when either is zero.
float Angle(const Vec3& a, const Vec3& b);
// Signed angle from a to b about axis, in degrees.
float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis);

// Rotation from Euler angles in degrees: about Z first, then X, then Y.
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) {
    return Euler(Vec3{x, y, z});
}
// Euler angles in degrees of a rotation, each in [0, 360), in the order Euler() takes.
Vec3 EulerAngles(const Quat& q);
// Inline: it sits on the per-frame rotate path of every spinning prop and turret.
inline Quat AngleAxis(float degrees, const Vec3& axis) {
    float lengthSquared = glm::dot(axis, axis);
    if (lengthSquared < kEpsilon * kEpsilon) return kIdentity;
    // Unit axes (the common case: up, right, forward) skip the square root.
    float scale = std::abs(lengthSquared - 1.0f) < 1e-6f ? 1.0f : 1.0f / std::sqrt(lengthSquared);
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half) * scale;
    return Quat{std::cos(half), axis.x * s, axis.y * s, axis.z * s};
}
// Rotation whose +Z looks along forward with +Y as close to up as it can; identity for a zero
// forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
Quat FromToRotation(const Vec3& from, const Vec3& to);
Quat Slerp(const Quat& a, const Quat& b, float t);  // t clamped to [0, 1]
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Angle between two rotations in degrees, 0..180.
float Angle(const Quat& a, const Quat& b);

}  // namespace math
}  // namespace engine
