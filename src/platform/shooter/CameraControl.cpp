/*
 * Poses the camera after the frame's other updates: look pitch plus a fading weapon kick, eye
 * height blended towards a third-person offset, and a field of view eased between normal and
 * zoomed. Awake records the starting rotation and field of view that later frames build on.
 * LateUpdate carries the rest and kick it wrote into the next frame, so a turn added to the
 * transform in between counts as new kick.
 */
#include "platform/shooter/CameraControl.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/render/Camera.h"
#include "platform/shooter/FPSMovement.h"
#include "platform/shooter/Layers.h"
#include "platform/shooter/MouseLook.h"
#include "platform/shooter/PlayerController.h"

namespace shooter {

namespace {
constexpr float kWallMargin = 0.2f;
}

void CameraControl::Awake() {
    camera_ = GetComponent<engine::Camera>();
    look_ = GetComponent<MouseLook>();
    movement_ = gameObject().GetComponentInParent<FPSMovement>(true);
    player_ = gameObject().GetComponentInParent<PlayerController>(true);
    if (camera_) normalFov_ = camera_->fieldOfView;
    // Without this the first LateUpdate would take the camera's starting rotation for a kick.
    restWritten_ = transform().localRotation();
    if (!playerObj && player_) playerObj = &player_->gameObject();
    viewBlend_ = thirdPerson ? 1.0f : 0.0f;
}

// Ratio of the half-angle tangents, so a kick moves the picture about as far zoomed as not: 20
// degrees against a normal 60 gives 0.176 / 0.577, about 0.31.
float CameraControl::kickScale() const {
    const engine::Camera* camera = camera_.Get();
    if (camera == nullptr || thirdPerson || !player_ || !player_->zoomed) return 1.0f;
    const float half =
        std::clamp(camera->fieldOfView, 1.0f, 179.0f) * 0.5f * engine::math::kDeg2Rad;
    const float normal = std::clamp(normalFov_, 1.0f, 179.0f) * 0.5f * engine::math::kDeg2Rad;
    return std::clamp(std::tan(half) / std::tan(normal), 0.0f, 1.0f);
}

void CameraControl::SetThirdPerson(bool on) {
    if (on == thirdPerson) return;
    thirdPerson = on;
    rotating = true;
    if (movement_ && movement_->bodyObject) movement_->bodyObject->SetActive(on);
}

engine::Vec3 CameraControl::ThirdPersonOffset(const engine::Vec3& eye) const {
    // Back along the view, pulled in where a wall would come between camera and eyes.
    engine::Transform* body = transform().parent();
    engine::Quat yaw = body != nullptr ? body->rotation() : engine::math::kIdentity;
    engine::Quat view = yaw * transform().localRotation();
    engine::Vec3 back = view * engine::math::kBack;
    engine::Vec3 wanted = back * thirdPersonDistance + engine::Vec3{0, thirdPersonHeight, 0};
    float length = glm::length(wanted);
    engine::Vec3 worldEye = body != nullptr ? body->TransformPoint(eye) : eye;
    auto hit = engine::PhysicsWorld::Of(world()).Raycast(worldEye, wanted / length, length,
                                                         layers::kSightBlockers);
    // With a length of 3 and a wall at 2, the camera keeps (2 - 0.2) / 3 = 0.6 of the way; a wall
    // nearer than the margin leaves it at the eye.
    float keep = hit ? std::max(0.0f, hit.distance - kWallMargin) / length : 1.0f;
    engine::Vec3 offsetWorld = wanted * keep;
    return body != nullptr ? body->InverseTransformDirection(offsetWorld) : offsetWorld;
}

void CameraControl::LateUpdate() {
    const engine::Time& time = world().time();
    float dt = time.deltaTime();

    // The kick is whatever the weapons added to the rest rotation written last frame; what
    // they added since then is shrunk by the zoom.
    engine::Quat kick = glm::inverse(restWritten_) * transform().localRotation();
    const float scale = kickScale();
    if (scale < 1.0f) {
        // Only the newly added part is scaled; scaling the whole kick would shrink its older
        // remainder again every frame.
        const engine::Quat fresh = glm::inverse(kickWritten_) * kick;
        kick = kickWritten_ * engine::math::Slerp(engine::math::kIdentity, fresh, scale);
    }
    if (dt > 0.0f)
        kick = engine::math::Slerp(kick, engine::math::kIdentity,
                                   std::clamp(kickReturnSpeed * dt, 0.0f, 1.0f));
    engine::Quat rest = look_ ? look_->PitchRotation() : restWritten_;
    transform().SetLocalRotation(rest * kick);
    // Both must match the rotation just set, or the difference would show up as kick next frame.
    restWritten_ = rest;
    kickWritten_ = kick;

    float eye = movement_ ? movement_->eyeHeight() : transform().localPosition().y;
    engine::Vec3 eyePoint{0.0f, eye, 0.0f};
    if (dt > 0.0f && switchTime > 0.0f) {
        float target = thirdPerson ? 1.0f : 0.0f;
        viewBlend_ = engine::math::MoveTowards(viewBlend_, target, dt / switchTime);
        rotating = viewBlend_ != target;
    }
    engine::Vec3 offset =
        viewBlend_ > 0.0f ? ThirdPersonOffset(eyePoint) * viewBlend_ : engine::Vec3{0.0f};
    transform().SetLocalPosition(eyePoint + offset);

    if (camera_ && dt > 0.0f) {
        float fov = normalFov_;
        if (player_ && player_->zoomed && !thirdPerson) fov = player_->zoomFov;
        float step = std::clamp(zoomSpeed * dt, 0.0f, 1.0f);
        // Covers a share of the remaining gap: with a step of 0.2, going from 60 to 20 gives 52,
        // then 45.6.
        camera_->fieldOfView = engine::math::Lerp(camera_->fieldOfView, fov, step);
    }
}

}  // namespace shooter
