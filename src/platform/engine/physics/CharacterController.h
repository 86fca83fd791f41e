#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/ControllerColliderHit.h"

namespace engine {

// Which sides a CharacterController's last Move touched something on; a bit set.
enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasFlag(CollisionFlags set, CollisionFlags flag) {
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(flag)) != 0;
}

// Walks a capsule through the world without being pushed by physics: Move slides along walls,
// climbs steps up to stepOffset, walks slopes up to slopeLimit and stands on the ground. The
// capsule stays upright, keeps skinWidth away from what it touches, and is an ordinary
// collider to everybody else: casts hit it (or leave it out by its layer), triggers see it,
// and dynamic bodies bounce off it. Only the layers its layer collides with block it.
class CharacterController : public Collider {
public:
    float height() const { return height_; }
    void SetHeight(float height);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& center);
    float stepOffset() const { return stepOffset_; }
    void SetStepOffset(float offset);
    float slopeLimit() const { return slopeLimit_; }  // degrees
    void SetSlopeLimit(float degrees);
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float width);

    // Moves by a world displacement, stopping at and sliding along what is in the way. Calls
    // OnControllerColliderHit on this object for every surface struck.
    CollisionFlags Move(const Vec3& motion);
    // Moves at a horizontal speed for one frame, with gravity; true when grounded after.
    bool SimpleMove(const Vec3& speed);

    bool isGrounded() const { return HasFlag(flags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    // How fast the last Move actually went.
    const Vec3& velocity() const { return velocity_; }

    bool ContainsPoint(const Vec3& worldPoint) const override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
    Vec3 ShapeCenter() const override { return center_; }
    bool CanJoinBody() const override { return false; }
    bool KeepsUpright() const override { return true; }

private:
    // The capsule's world centre and its scaled dimensions.
    Vec3 WorldCenter() const;
    float ScaledRadius() const;
    float ScaledHalfSegment() const;
    // Slides from a centre along a motion. Across the ground, a surface touched higher than
    // climbLimit (world height) is a wall however it slopes.
    Vec3 SlideAlong(Vec3 from, Vec3 motion, bool horizontal, float climbLimit);
    void Depenetrate(Vec3& position);
    // Puts the capsule (and, unless only probing, the transform) at a world centre.
    void Place(const Vec3& worldCenter, bool moveTransform);
    // One try at a move from a centre, with or without stepping up; returns the new centre.
    Vec3 Attempt(Vec3 position, const Vec3& motion, bool step);
    void Collect(Collider& other, const Vec3& point, const Vec3& normal, const Vec3& direction,
                 float remaining);
    void ReportHit(const ControllerColliderHit& hit);
    CollisionFlags Touch(const Vec3& normal) const;

    Vec3 center_{0.0f};
    Vec3 velocity_{0.0f};
    float height_ = 2.0f;
    float radius_ = 0.5f;
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.0f;
    float skinWidth_ = 0.08f;
    float fallSpeed_ = 0.0f;  // SimpleMove's gravity
    CollisionFlags flags_ = CollisionFlags::None;
    // Gathered during a Move and told once it is settled.
    CollisionFlags moveFlags_ = CollisionFlags::None;
    std::vector<ControllerColliderHit> pendingHits_;
    bool rose_ = false;
    bool landedWalkable_ = true;
};

}  // namespace engine
