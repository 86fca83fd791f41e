/*
 * Moves an upright capsule by sweeping it through the physics world and correcting its path by
 * hand. Move first pushes the capsule out of overlaps, then Attempt rises by the step offset,
 * slides across, and sweeps down to find ground; a second Attempt without the rise replaces a bad
 * landing. Flags and hits gather in members during an attempt, and become public or reach handlers
 * only after the final position is placed. SimpleMove adds gravity on top of Move and reads the
 * resulting grounded state.
 */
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

// Each pass deals with one surface, so motion still left after the fourth is dropped.
constexpr int kSlideIterations = 4;
constexpr int kDepenetrationIterations = 4;
constexpr float kTiny = 1e-5f;

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Zero, negative and non-finite values keep the old setting, so the dimensions stay above zero.
float PositiveOr(float v, float old) {
    return std::isfinite(v) && v > 0.0f ? v : old;
}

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

void CharacterController::SetSkinWidth(float width) {
    // No ShapeChanged is needed: the skin is read during sweeps and is not part of the capsule's
    // shape.
    skinWidth_ = PositiveOr(width, skinWidth_);
}

Vec3 CharacterController::WorldCenter() const {
    return transform().TransformPoint(center_);
}

float CharacterController::ScaledRadius() const {
    Vec3 scale = glm::abs(transform().lossyScale());
    // The capsule is always upright, so its radius follows the larger horizontal scale and its
    // height the y scale.
    return std::max(radius_ * std::max(scale.x, scale.z), 1e-4f);
}

float CharacterController::ScaledHalfSegment() const {
    float radius = ScaledRadius();
    float height = std::max(height_ * std::abs(transform().lossyScale().y), 2.0f * radius);
    return height * 0.5f - radius;
}

std::unique_ptr<btCollisionShape> CharacterController::BuildShape(const Vec3&) const {
    // Uses the same scaled measurements as the sweeps' climb limit and ContainsPoint, rather than
    // the scale passed in.
    return std::make_unique<btCapsuleShape>(ScaledRadius(), 2.0f * ScaledHalfSegment());
}

bool CharacterController::ContainsPoint(const Vec3& worldPoint) const {
    Vec3 offset = worldPoint - WorldCenter();
    float half = ScaledHalfSegment();
    // Subtracts the nearest point on the vertical middle segment, leaving the offset from it.
    offset.y -= math::Clamp(offset.y, -half, half);
    return glm::length(offset) < ScaledRadius();
}

void CharacterController::Place(const Vec3& worldCenter, bool moveTransform) {
    if (moveTransform)
        transform().SetPosition(worldCenter - (WorldCenter() - transform().position()));
    // The actor moves even when only probing, so overlap queries see the trial position while the
    // transform stays put.
    physics_->PlaceActor(actor_, worldCenter);
}

CollisionFlags CharacterController::Touch(const Vec3& normal) const {
    // The slack lets a slope exactly at the limit count as ground. At 45 degrees the threshold is
    // about 0.707, so a 60 degree slope, with normal.y 0.5, counts as a side.
    float walkable = std::cos(slopeLimit_ * math::kDeg2Rad) - kTiny;
    if (normal.y >= walkable) return CollisionFlags::Below;
    if (normal.y <= -walkable) return CollisionFlags::Above;
    return CollisionFlags::Sides;
}

void CharacterController::Collect(Collider& other, const Vec3& point, const Vec3& normal,
                                  const Vec3& direction, float remaining) {
    ControllerColliderHit& hit = pendingHits_.emplace_back();
    hit.controller = this;
    hit.collider = &other;
    hit.rigidbody = other.attachedRigidbody();
    hit.gameObject = &other.gameObject();
    hit.transform = &other.transform();
    hit.point = point;
    hit.normal = normal;
    hit.moveDirection = direction;
    hit.moveLength = remaining;
}

void CharacterController::ReportHit(const ControllerColliderHit& hit) {
    // The list is copied first because a handler may add components and so disturb the container
    // being walked. Whether each is enabled is checked just before its call, so an earlier handler
    // can switch off a later one.
    std::vector<Component*> receivers;
    for (const auto& c : gameObject().components())
        receivers.push_back(c.get());
    for (Component* r : receivers)
        if (r->isActiveAndEnabled())
            physics_detail::CallHook(world(), *r, "OnControllerColliderHit",
                                     [&] { r->OnControllerColliderHit(hit); });
}

void CharacterController::Depenetrate(Vec3& position) {
    for (int i = 0; i < kDepenetrationIterations; ++i) {
        Place(position, false);
        // Penetration is asked again after each push, as leaving one collider can press the
        // capsule into another.
        Vec3 push = physics_->Penetration(*this);
        if (glm::length(push) < kTiny) break;
        position += push;
    }
}

Vec3 CharacterController::SlideAlong(Vec3 position, Vec3 motion, bool horizontal,
                                     float climbLimit) {
    float walkable = std::cos(slopeLimit_ * math::kDeg2Rad) - kTiny;
    for (int i = 0; i < kSlideIterations; ++i) {
        float length = glm::length(motion);
        if (length < kTiny) break;
        Vec3 direction = motion / length;
        // Swept a skin's width further, so a surface just beyond the move still holds the
        // character off by that much.
        const float reach = length + skinWidth_;
        PhysicsWorld::ShapeHit hit =
            physics_->SweepCollider(*this, position, position + direction * reach);
        if (!hit.hit) {
            position += motion;
            break;
        }
        float contact = hit.fraction * reach;
        float travel = std::min(contact, length);
        // The dot product turns spare distance along the path into distance from the surface. With
        // skin 0.08, a move of 0.5 and a wall met head-on at 0.55, travel is 0.5 and gap 0.05, so
        // the capsule is set back 0.03 and ends 0.08 away.
        float gap = (contact - travel) * std::max(0.0f, -glm::dot(direction, hit.normal));
        position += direction * travel + hit.normal * std::max(0.0f, skinWidth_ - gap);
        moveFlags_ = moveFlags_ | Touch(hit.normal);
        Collect(*hit.collider, hit.point, hit.normal, direction, length - travel);
        Vec3 rest = direction * (length - travel);
        Vec3 normal = hit.normal;
        if (horizontal && (normal.y < walkable || hit.point.y > climbLimit)) {
            // A wall (or the edge of a step too high to climb) only turns the move aside: it
            // never lifts the character.
            normal.y = 0.0f;
            // A normal pointing straight up or down has no sideways part to slide along, so the
            // move ends here.
            if (glm::length(normal) < kTiny) break;
            normal = glm::normalize(normal);
        }
        // Only the part heading into the surface is removed. A rest of (1, 0, 0) against normal
        // (-0.6, 0, 0.8) gives into -0.6 and leaves (0.64, 0, 0.48).
        float into = glm::dot(rest, normal);
        motion = into < 0.0f ? rest - normal * into : rest;
    }
    return position;
}

Vec3 CharacterController::Attempt(Vec3 position, const Vec3& motion, bool step) {
    // Cleared here so that a second attempt does not inherit touches or hits from the discarded
    // one.
    moveFlags_ = CollisionFlags::None;
    pendingHits_.clear();
    rose_ = false;
    landedWalkable_ = true;
    // Up by the step offset, across, then down again by as much (and by any fall): a step no
    // higher than the offset is climbed, a ledge is stepped off.
    Vec3 across{motion.x, 0.0f, motion.z};
    // Taken before the rise changes position. A centre at height 1 with half segment 0.5, radius
    // 0.5 and offset 0.3 puts the limit at 0.3.
    const float climbLimit = position.y - ScaledHalfSegment() - ScaledRadius() + stepOffset_;
    float rise = 0.0f;
    if (step && glm::length(across) > kTiny && stepOffset_ > 0.0f) {
        PhysicsWorld::ShapeHit up =
            physics_->SweepCollider(*this, position, position + math::kUp * stepOffset_);
        // Under a low ceiling the rise stops a skin's width short: clearance 0.2 with skin 0.08
        // gives 0.12.
        rise = up.hit ? std::max(0.0f, up.fraction * stepOffset_ - skinWidth_) : stepOffset_;
        position.y += rise;
        rose_ = rise > 0.0f;
    }
    position = SlideAlong(position, across, true, climbLimit);
    if (motion.y > 0.0f)
        position = SlideAlong(position, Vec3{0.0f, motion.y, 0.0f}, false, climbLimit);

    float down = rise + std::max(0.0f, -motion.y);
    // The extra two skin widths find ground the capsule rests just above, even when it has no
    // distance to descend.
    float probe = down + 2.0f * skinWidth_;
    PhysicsWorld::ShapeHit ground =
        physics_->SweepCollider(*this, position, position - math::kUp * probe);
    if (!ground.hit) {
        position.y -= down;
        return position;
    }
    float gap = ground.fraction * probe;
    // After a rise of 0.3 from level ground, gap is 0.38 and skin 0.08, so travel is 0.3 and the
    // capsule returns to its starting height.
    float travel = std::min(std::max(0.0f, gap - skinWidth_), down);
    position.y -= travel;
    if (gap - travel <= 2.0f * skinWidth_) {
        CollisionFlags touch = Touch(ground.normal);
        landedWalkable_ = touch == CollisionFlags::Below;
        moveFlags_ = moveFlags_ | touch;
        Collect(*ground.collider, ground.point, ground.normal, math::kDown, down - travel);
    }
    return position;
}

CollisionFlags CharacterController::Move(const Vec3& motion) {
    if (physics_ == nullptr) {
        world().log().Warning(DebugName() + ": Move on a controller that is not active");
        return CollisionFlags::None;
    }
    // Non-finite motion changes nothing and returns the previous flags.
    if (!Finite(motion)) return flags_;
    physics_->Sync();
    if (!actor_.inWorld) return flags_;

    const Vec3 start = WorldCenter();
    Vec3 origin = start;
    Depenetrate(origin);
    Vec3 position = Attempt(origin, motion, true);
    if (!landedWalkable_ && rose_) {
        // The step up ended on something too steep to stand on (the edge of a step higher
        // than the offset): the move goes ahead as if there were no stepping.
        position = Attempt(origin, motion, false);
    }
    Place(position, true);
    float dt = world().time().deltaTime();
    // Measured from the centre before depenetration, so pushes out of overlaps count too. A move
    // of 0.5 stopped after 0.2 in 0.1 seconds gives a speed of 2.
    velocity_ = dt > 0.0f ? (position - start) / dt : Vec3{0.0f};
    flags_ = moveFlags_;
    // Handlers see the character where it ended, and may move it again.
    std::vector<ControllerColliderHit> hits;
    // A handler that calls Move clears and refills pendingHits_, so this loop must walk its own
    // list.
    hits.swap(pendingHits_);
    for (const ControllerColliderHit& hit : hits)
        ReportHit(hit);
    return flags_;
}

bool CharacterController::SimpleMove(const Vec3& speed) {
    float dt = world().time().deltaTime();
    float gravity = physics_ != nullptr ? physics_->gravity().y : -9.81f;
    // On the ground a step's worth of gravity keeps the character pressed to it.
    fallSpeed_ = isGrounded() ? gravity * dt : fallSpeed_ + gravity * dt;
    // The caller's speed.y is ignored. At gravity -9.81 and dt 0.02, each airborne call adds
    // -0.1962 to the fall speed.
    Move(Vec3{speed.x * dt, fallSpeed_ * dt, speed.z * dt});
    // Landing clears the fall speed, so walking off a ledge later does not resume the old fall.
    if (isGrounded()) fallSpeed_ = 0.0f;
    return isGrounded();
}

}  // namespace engine
