/*
 * Turns a camera's pose, field of view and screen rectangle into view and projection matrices, and
 * converts between screen pixels and world space. The two pixel conversions are inverses built on
 * the same half-angle tangent and aspect, so a change to one must be mirrored in the other.
 * Nothing is cached; while enabled, the camera is registered with its world's RenderSystem by raw
 * pointer.
 */
#include "platform/engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/World.h"
#include "platform/engine/render/RenderSystem.h"

namespace engine {

Camera* Camera::main(World& world) {
    for (GameObject* go : world.FindGameObjectsWithTag("MainCamera"))
        for (Camera* c : go->GetComponents<Camera>())
            if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

Mat4 Camera::ViewMatrix() const {
    // The inverse of the camera's pose without its scale, then Z flipped: the engine looks
    // down +Z, the renderer down -Z.
    const Transform& t = transform();
    Mat4 pose = glm::translate(Mat4{1.0f}, t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(Mat4{1.0f}, Vec3{1.0f, 1.0f, -1.0f}) * glm::inverse(pose);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    const float nearPlane = nearClipPlane > 0.0f ? nearClipPlane : 0.01f;
    // Keeps far beyond near, since the projection divides by their difference: near 0.3 with far
    // 0.3 gives 0.3003.
    const float farPlane = farClipPlane > nearPlane ? farClipPlane : nearPlane * 1.001f;
    return glm::perspective(math::Clamp(fieldOfView, 1.0f, 179.0f) * math::kDeg2Rad,
                            aspect > 0.0f ? aspect : 1.0f, nearPlane, farPlane);
}

Camera::Ray Camera::ScreenPointToRay(const Vec2& pixel, const Vec2& screen) const {
    const Vec2 size{rect.z * screen.x, rect.w * screen.y};
    const Vec2 origin{rect.x * screen.x, rect.y * screen.y};
    // With rect x and width 0.5 on a 1000-pixel screen, pixel 750 maps to (750 - 500) / 500 * 2 -
    // 1 = 0, the centre.
    const Vec2 ndc =
        size.x > 0.0f && size.y > 0.0f ? (pixel - origin) / size * 2.0f - 1.0f : Vec2{0.0f};
    const float tanHalf = std::tan(math::Clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * math::kDeg2Rad);
    const float aspect = size.y > 0.0f ? size.x / size.y : 1.0f;
    const Vec3 local{ndc.x * tanHalf * aspect, ndc.y * tanHalf, 1.0f};
    const Transform& t = transform();
    return {t.position(), glm::normalize(t.rotation() * local)};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& point, const Vec2& screen) const {
    const Transform& t = transform();
    const Vec3 local = glm::inverse(t.rotation()) * (point - t.position());
    const float tanHalf = std::tan(math::Clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * math::kDeg2Rad);
    const Vec2 size{rect.z * screen.x, rect.w * screen.y};
    const float aspect = size.y > 0.0f ? size.x / size.y : 1.0f;
    // Avoids dividing by zero in the camera's plane. Behind the camera z stays negative and
    // mirrors the pixel, so callers must check the returned z.
    const float z = local.z != 0.0f ? local.z : math::kEpsilon;
    const Vec2 ndc{local.x / (z * tanHalf * aspect), local.y / (z * tanHalf)};
    const Vec2 pixel = Vec2{rect.x * screen.x, rect.y * screen.y} + (ndc + 1.0f) * 0.5f * size;
    return {pixel.x, pixel.y, local.z};
}

void Camera::OnEnable() {
    RenderSystem::Of(world()).Add(this);
}

void Camera::OnDisable() {
    if (auto* render = world().FindSystem<RenderSystem>()) render->Remove(this);
}

}  // namespace engine
