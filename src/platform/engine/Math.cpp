/*
 * Works out the scalar, vector and rotation helpers in degrees, converting to radians only around
 * the trigonometric and GLM calls. The angle functions build on Repeat through DeltaAngle, which
 * picks the short way round, and the rotation functions build on NormalizedOrZero. Nothing is
 * stored between calls: SmoothDamp keeps its speed in the caller's velocity, which must be handed
 * back unchanged on the next call. Degenerate input such as equal bounds or a zero vector is
 * mostly caught before a division and given a plain fallback.
 */
#include "platform/engine/Math.h"

#include <algorithm>
#include <cmath>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine::math {

float Clamp(float v, float lo, float hi) {
    // The upper bound is applied last, so hi wins if lo is greater than hi.
    return std::min(std::max(v, lo), hi);
}
float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    // Landing exactly on a target within reach keeps the value from stepping back and forth across
    // it.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // floor rounds down, so negative input wraps upwards: Repeat(-30, 360) is -30 + 360 = 330. The
    // clamp catches rounding that would leave the range slightly.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    // One full swing is twice the length: PingPong(5, 3) keeps t = 5 and returns 3 - |5 - 3| = 1.
    t = Repeat(t, length * 2.0f);
    return length - std::abs(t - length);
}

float DeltaAngle(float from, float to) {
    // From 350 to 10 the difference of -340 wraps to 20; from 10 to 350 it is 340, which the next
    // step turns into -20.
    float d = Repeat(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float LerpAngle(float a, float b, float t) {
    // The result is not wrapped: halfway from 350 to 10 gives 360, not 0.
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    // The goal is current + d rather than target, so the step takes the short way: from 350
    // towards 10 by at most 5 gives 355.
    return MoveTowards(current, current + d, maxDelta);
}

// Critically damped spring (the closed form game programmers use): stable for any frame time.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // Keeps the division below finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance the spring sees is what limits its speed; target is then moved to
    // match, and original keeps the real goal for the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float result = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((original - current > 0.0f) == (result > original)) {
        result = original;
        velocity = deltaTime > 0.0f ? (result - original) / deltaTime : 0.0f;
    }
    return result;
}

bool Approximately(float a, float b) {
    // The tolerance scales with the larger value but never drops below 1e-6, so values near zero
    // can still match.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f);
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    Vec3 d = target - current;
    float len = glm::length(d);
    // The zero test matters for a negative maxDistance, where the first test fails and the
    // division would be by zero.
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d / len * maxDistance;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float deltaTime, float maxSpeed) {
    Vec3 out;
    for (int i = 0; i < 3; ++i)
        out[i] = SmoothDamp(current[i], target[i], velocity[i], smoothTime, deltaTime, maxSpeed);
    return out;
}

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
    float len = glm::length(v);
    if (len <= maxLength || len == 0.0f) return v;
    return v / len * maxLength;
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& n) {
    float sq = glm::dot(n, n);
    if (sq < kEpsilon) return v;
    // Dividing by the squared length lets n have any length above the cutoff.
    return v - n * (glm::dot(v, n) / sq);
}

Vec3 Reflect(const Vec3& d, const Vec3& n) {
    // n must be of unit length; it is not normalized here.
    return d - 2.0f * glm::dot(d, n) * n;
}

Vec3 NormalizedOrZero(const Vec3& v) {
    float len = glm::length(v);
    return len > kEpsilon ? v / len : Vec3{0.0f};
}

float Angle(const Vec3& a, const Vec3& b) {
    float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1 or -1, where acos returns NaN.
    return std::acos(Clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis) {
    float angle = Angle(a, b);
    return glm::dot(axis, glm::cross(a, b)) < 0.0f ? -angle : angle;
}

Quat Euler(const Vec3& d) {
    // Y * X * Z: the rotation about Z applies first, then X, then Y.
    return glm::quat_cast(glm::eulerAngleYXZ(d.y * kDeg2Rad, d.x * kDeg2Rad, d.z * kDeg2Rad));
}

Vec3 EulerAngles(const Quat& q) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
    auto wrap = [](float rad) {
        // A tiny negative angle would wrap to just under 360, so values from 359.9999 up are
        // reported as 0.
        float deg = Repeat(rad * kRad2Deg, 360.0f);
        return deg >= 359.9999f ? 0.0f : deg;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = NormalizedOrZero(forward);
    if (f == Vec3{0.0f}) return kIdentity;
    // With up = (0, 1, 0) and f = (0, 0, 1) this gives (1, 0, 0), the engine's right; swapping the
    // operands would mirror the basis.
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Looking straight along up: pick any right vector perpendicular to forward.
        r = glm::cross(std::abs(f.x) < 0.9f ? kRight : kForward, f);
        r = glm::cross(f, glm::cross(r, f));
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = NormalizedOrZero(from), b = NormalizedOrZero(to);
    if (a == Vec3{0.0f} || b == Vec3{0.0f}) return kIdentity;
    float d = glm::dot(a, b);
    // For opposite vectors the shortest arc has no unique axis, so a half turn about any
    // perpendicular one serves. Crossing with kRight fails when a lies along X, hence the second
    // try with kUp.
    if (d < -0.999999f) {
        Vec3 axis = glm::cross(kRight, a);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(kUp, a);
        return glm::angleAxis(kPi, glm::normalize(axis));
    }
    return glm::rotation(a, b);
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}

float Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped to measure the
    // shorter arc.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // Rotations less than about 0.16 degrees apart count as equal, and RotateTowards then returns
    // its goal exactly.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // The step becomes a fraction of the arc: 30 degrees of a 90 degree gap gives t = 1/3.
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace engine::math
