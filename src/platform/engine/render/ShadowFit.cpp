#include "platform/engine/render/ShadowFit.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {
// Tall buildings behind the square, towards the light, still throw their shadows into it.
constexpr float kReach = 160.0f;
// Grid steps across the square's side.
constexpr int kGridCells = 8;
}  // namespace

float ShadowFit::Distance(float fieldOfView) {
    const float tanHalf = std::tan(math::Clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * math::kDeg2Rad);
    return math::Clamp(35.0f / std::max(tanHalf, 1e-3f), 40.0f, 260.0f);
}

ShadowFit ShadowFit::For(const Vec3& position, const Quat& rotation, float fieldOfView,
                         float aspect, float farClip, const Vec3& lightDirection, int mapSize) {
    ShadowFit fit;
    const Vec3 d = math::NormalizedOrZero(lightDirection);
    if (glm::dot(d, d) < 0.5f || !(farClip > 0.0f) || mapSize < 16 || !std::isfinite(aspect) ||
        aspect <= 0.0f)
        return fit;
    fit.lightDirection = d;
    const float tanHalf = std::tan(math::Clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * math::kDeg2Rad);
    const float depth = std::min(Distance(fieldOfView), farClip);
    // The smallest sphere around the view out to depth: its centre on the axis, moved towards
    // the camera while the far corners still fit.
    const float k2 = tanHalf * tanHalf * (1.0f + aspect * aspect);
    const float along = std::min(depth * 0.5f * (1.0f + k2), depth);
    const float farCorner = std::sqrt((depth - along) * (depth - along) + depth * depth * k2);
    const float nearPoint = along;  // the camera itself
    // Whole metres: the needed sphere changes only with the field of view, never with small
    // moves.
    const float needed = std::ceil(std::max(farCorner, nearPoint));
    // The square stands on a coarse grid of light space, an eighth of its side, and is larger
    // than the sphere by half a step so that the sphere fits wherever it lies in its cell:
    // turning or walking a little leaves the square (and the map kept of what stands still)
    // where it is, instead of moving it every frame.
    const float cells = static_cast<float>(kGridCells);
    fit.radius = needed * cells / (cells - 1.0f);
    fit.reach = fit.radius + kReach;
    const Vec3 forward = rotation * math::kForward;
    const Vec3 centre = position + forward * along;

    const Vec3 up = std::abs(d.y) > 0.99f ? math::kForward : math::kUp;
    const Mat4 turn = glm::lookAtLH(Vec3{0.0f}, d, up);
    Vec3 c = Vec3(turn * Vec4(centre, 1.0f));
    // A whole number of texels, so that the world moves across the map in whole texels and
    // shadow edges do not shimmer; along the light too, so that the depths stay the same.
    const float texel = 2.0f * fit.radius / static_cast<float>(mapSize);
    const float step = std::max(std::floor(2.0f * fit.radius / cells / texel), 1.0f) * texel;
    c = glm::round(c / step) * step;
    fit.centre = Vec3(glm::inverse(turn) * Vec4(c, 1.0f));
    // Light space with the square's centre at x = y = 0 and the light's end at z = 0.
    const Mat4 shift = glm::translate(Mat4{1.0f}, Vec3{-c.x, -c.y, -(c.z - fit.reach)});
    fit.view = shift * turn;
    fit.projection = glm::orthoLH_NO(-fit.radius, fit.radius, -fit.radius, fit.radius, 0.0f,
                                     fit.reach + fit.radius);
    fit.valid = true;
    return fit;
}

bool ShadowFit::Reaches(const Vec3& sphereCentre, float sphereRadius) const {
    if (!valid) return false;
    const Vec3 p = Vec3(view * Vec4(sphereCentre, 1.0f));
    const float r = std::max(sphereRadius, 0.0f);
    return std::abs(p.x) <= radius + r && std::abs(p.y) <= radius + r && p.z >= -r &&
           p.z <= reach + radius + r;
}

}  // namespace engine
