#include "platform/engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"
#include "platform/engine/physics/BulletConvert.h"
#include "platform/engine/physics/ControllerColliderHit.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SafeHook.h"

namespace engine {

namespace {

constexpr int kSlideIterations = 4;
constexpr int kDepenetrationIterations = 4;
constexpr float kTiny = 1e-5f;

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float PositiveOr(float v, float old) { return std::isfinite(v) && v > 0.0f ? v : old; }

}  // namespace

void CharacterController::SetHeight(float height) {
    height_ = PositiveOr(height, height_);
    ShapeChanged();
}

void CharacterController::SetRadius(float radius) {
    radius_ = PositiveOr(radius, radius_);
    ShapeChanged();
}

void CharacterController::SetCenter(const Vec3& center) {
    if (!Finite(center)) return;
    center_ = center;
    ShapeChanged();
}

void CharacterController::SetStepOffset(float offset) {
    stepOffset_ = std::isfinite(offset) ? std::max(0.0f, offset) : stepOffset_;
}

void CharacterController::SetSlopeLimit(float degrees) {
    slopeLimit_ = std::isfinite(degrees) ? math::Clamp(degrees, 0.0f, 90.0f) : slopeLimit_;
}

void CharacterController::SetSkinWidth(float width) { skinWidth_ = PositiveOr(width, skinWidth_); }

Vec3 CharacterController::WorldCenter() const { return transform().TransformPoint(center_); }

float CharacterController::ScaledRadius() const {
    Vec3 scale = glm::abs(transform().lossyScale());
    return std::max(radius_ * std::max(scale.x, scale.z), 1e-4f);
}

float CharacterController::ScaledHalfSegment() const {
    float radius = ScaledRadius();
    float height = std::max(height_ * std::abs(transform().lossyScale().y), 2.0f * radius);
    return height * 0.5f - radius;
}

std::unique_ptr<btCollisionShape> CharacterController::BuildShape(const Vec3&) const {
    return std::make_unique<btCapsuleShape>(ScaledRadius(), 2.0f * ScaledHalfSegment());
}

bool CharacterController::ContainsPoint(const Vec3& worldPoint) const {
    Vec3 offset = worldPoint - WorldCenter();
    float half = ScaledHalfSegment();
    offset.y -= math::Clamp(offset.y, -half, half);
    return glm::length(offset) < ScaledRadius();
}

void CharacterController::Place(const Vec3& worldCenter, bool moveTransform) {
    if (moveTransform) transform().SetPosition(worldCenter - (WorldCenter() - transform().position()));
    physics_->PlaceActor(actor_, worldCenter);
}

CollisionFlags CharacterController::Touch(const Vec3& normal) const {
    float walkable = std::cos(slopeLimit_ * math::kDeg2Rad) - kTiny;
    if (normal.y >= walkable) return CollisionFlags::Below;
    if (normal.y <= -walkable) return CollisionFlags::Above;
    return CollisionFlags::Sides;
}

void CharacterController::ReportHit(Collider& other, const Vec3& point, const Vec3& normal,
                                    const Vec3& direction, float remaining) {
    ControllerColliderHit hit;
    hit.controller = this;
    hit.collider = &other;
    hit.rigidbody = other.attachedRigidbody();
    hit.gameObject = &other.gameObject();
    hit.transform = &other.transform();
    hit.point = point;
    hit.normal = normal;
    hit.moveDirection = direction;
    hit.moveLength = remaining;
    std::vector<Component*> receivers;
    for (const auto& c : gameObject().components()) receivers.push_back(c.get());
    for (Component* r : receivers)
        if (r->isActiveAndEnabled())
            physics_detail::CallHook(world(), *r, "OnControllerColliderHit",
                                     [&] { r->OnControllerColliderHit(hit); });
}

void CharacterController::Depenetrate(Vec3& position) {
    for (int i = 0; i < kDepenetrationIterations; ++i) {
        Place(position, false);
        Vec3 push = physics_->Penetration(*this);
        if (glm::length(push) < kTiny) break;
        position += push;
    }
}

Vec3 CharacterController::SlideAlong(Vec3 position, Vec3 motion, bool horizontal) {
    float walkable = std::cos(slopeLimit_ * math::kDeg2Rad) - kTiny;
    for (int i = 0; i < kSlideIterations; ++i) {
        float length = glm::length(motion);
        if (length < kTiny) break;
        Vec3 direction = motion / length;
        PhysicsWorld::ShapeHit hit = physics_->SweepCollider(*this, position, position + motion);
        if (!hit.hit) {
            position += motion;
            break;
        }
        float travel = std::max(0.0f, hit.fraction * length - skinWidth_);
        position += direction * travel;
        moveFlags_ = moveFlags_ | Touch(hit.normal);
        ReportHit(*hit.collider, hit.point, hit.normal, direction, length - travel);
        Vec3 rest = direction * (length - travel);
        Vec3 normal = hit.normal;
        if (horizontal && normal.y < walkable) {
            // A wall (or the edge of a step too high to climb) only turns the move aside: it
            // never lifts the character.
            normal.y = 0.0f;
            if (glm::length(normal) < kTiny) break;
            normal = glm::normalize(normal);
        }
        float into = glm::dot(rest, normal);
        motion = into < 0.0f ? rest - normal * into : rest;
    }
    return position;
}

CollisionFlags CharacterController::Move(const Vec3& motion) {
    if (physics_ == nullptr) {
        world().log().Warning(DebugName() + ": Move on a controller that is not active");
        return CollisionFlags::None;
    }
    if (!Finite(motion)) return flags_;
    physics_->Sync(false);
    if (!actor_.inWorld) return flags_;

    moveFlags_ = CollisionFlags::None;
    const Vec3 start = WorldCenter();
    Vec3 position = start;
    Depenetrate(position);

    // Up by the step offset, across, then down again by as much (and by any fall): a step no
    // higher than the offset is climbed, a ledge is stepped off.
    Vec3 across{motion.x, 0.0f, motion.z};
    float rise = 0.0f;
    if (glm::length(across) > kTiny && stepOffset_ > 0.0f) {
        PhysicsWorld::ShapeHit up =
            physics_->SweepCollider(*this, position, position + math::kUp * stepOffset_);
        rise = up.hit ? std::max(0.0f, up.fraction * stepOffset_ - skinWidth_) : stepOffset_;
        position.y += rise;
    }
    position = SlideAlong(position, across, true);
    if (motion.y > 0.0f) position = SlideAlong(position, Vec3{0.0f, motion.y, 0.0f}, false);

    float down = rise + std::max(0.0f, -motion.y);
    float probe = down + 2.0f * skinWidth_;
    PhysicsWorld::ShapeHit ground =
        physics_->SweepCollider(*this, position, position - math::kUp * probe);
    if (ground.hit) {
        float gap = ground.fraction * probe;
        float travel = std::min(std::max(0.0f, gap - skinWidth_), down);
        position.y -= travel;
        if (gap - travel <= 2.0f * skinWidth_) {
            moveFlags_ = moveFlags_ | Touch(ground.normal);
            ReportHit(*ground.collider, ground.point, ground.normal, math::kDown, down - travel);
        }
    } else {
        position.y -= down;
    }

    Place(position, true);
    float dt = world().time().deltaTime();
    velocity_ = dt > 0.0f ? (position - start) / dt : Vec3{0.0f};
    flags_ = moveFlags_;
    return flags_;
}

bool CharacterController::SimpleMove(const Vec3& speed) {
    float dt = world().time().deltaTime();
    float gravity = physics_ != nullptr ? physics_->gravity().y : -9.81f;
    // On the ground a step's worth of gravity keeps the character pressed to it.
    fallSpeed_ = isGrounded() ? gravity * dt : fallSpeed_ + gravity * dt;
    Move(Vec3{speed.x * dt, fallSpeed_ * dt, speed.z * dt});
    if (isGrounded()) fallSpeed_ = 0.0f;
    return isGrounded();
}

}  // namespace engine
