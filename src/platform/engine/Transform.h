#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform;

// What every transform of a world reaches through one pointer when it changes: the world's
// change count and, once a system asks for it, the list of transforms changed since it last
// looked.
struct TransformChanges {
    std::uint64_t epoch = 0;
    bool journal = false;
    std::vector<Transform*> moved;
};

// Position, rotation and scale of a game object, relative to its parent. Every object has
// exactly one, owned by the object. The world pose is derived lazily and cached; changing a
// transform marks it and its descendants stale and bumps their version, which is how physics
// notices a moved static or kinematic collider before its next query.
class Transform {
public:
    explicit Transform(GameObject& owner);
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    GameObject& gameObject() const { return *gameObject_; }

    // Hierarchy. SetParent keeps the world pose when worldPositionStays, else the local one.
    // Parenting under one's own descendant is refused with a message.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // The direct child of that name, or a path "a/b" below this transform; inactive children
    // included. nullptr when there is none.
    Transform* Find(std::string_view nameOrPath) const;
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    // Local pose.
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q) {
        localRotation_ = Renormalized(q);
        MarkChanged();
    }
    void SetLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);
    void SetLocalPositionAndRotation(const Vec3& p, const Quat& q);

    // World pose.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const;
    void SetEulerAngles(const Vec3& degrees);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;
    // Turns the transform so +Z points along the given world direction.
    void SetForward(const Vec3& direction);

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;

    // Moves in the given space.
    void Translate(const Vec3& delta, Space space = Space::Self);
    // Euler rotation in degrees, about the transform's own axes or the world's.
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space space = Space::Self) {
        if (space == Space::Self)
            SetLocalRotation(localRotation_ * TurnOf(axis, degrees));
        else
            RotateInWorld(math::AngleAxis(degrees, axis));
    }
    // Rotates about a world axis through a world point, moving and turning the transform.
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = math::kUp);
    void LookAt(const Transform& target, const Vec3& worldUp = math::kUp);

    // Between local and world space: points take the whole pose, directions only the rotation,
    // vectors rotation and scale.
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const;
    Vec3 InverseTransformDirection(const Vec3& d) const;
    Vec3 TransformVector(const Vec3& v) const;
    Vec3 InverseTransformVector(const Vec3& v) const;

    // Bumped whenever this transform's world pose may have changed.
    std::uint32_t version() const { return version_; }

private:
    friend class World;

    // Inline, with the world's change record reached through a pointer kept since construction:
    // this runs for every moved object every frame, and a call plus two pointer hops through the
    // object and its world cost more than the work itself.
    void MarkChanged() {
        stale_ = true;
        ++version_;
        ++track_->epoch;
        if (journalIndex_ == kNotJournaled && track_->journal) Journal();
        if (!children_.empty()) MarkChildrenChanged();
    }
    void Journal();
    void MarkChildrenChanged();
    void RotateInWorld(const Quat& q);
    // Rotors, turrets and spinning props turn by the same step frame after frame: the last
    // step's quaternion is kept so its sine and cosine are not worked out again. Exact: the
    // same inputs give the same quaternion.
    Quat TurnOf(const Vec3& axis, float degrees) {
        if (degrees != lastTurnDegrees_ || axis != lastTurnAxis_) {
            lastTurn_ = math::AngleAxis(degrees, axis);
            lastTurnDegrees_ = degrees;
            lastTurnAxis_ = axis;
        }
        return lastTurn_;
    }
    // Products of unit quaternions stay unit to within rounding; renormalise only once drift
    // shows, which keeps the square root and division off the per-frame rotate path. Taken by
    // value so the product just computed stays in registers.
    static Quat Renormalized(Quat q) {
        float lengthSquared = glm::dot(q, q);
        if (std::abs(lengthSquared - 1.0f) < 1e-5f) return q;
        return lengthSquared > 0.0f ? q * (1.0f / std::sqrt(lengthSquared)) : Quat{1, 0, 0, 0};
    }
    // Cuts every link to the parent and children without touching them: used when a whole
    // subtree is freed at once.
    void Sever() {
        parent_ = nullptr;
        children_.clear();
    }
    void DetachFromParent();

    static constexpr std::uint32_t kNotJournaled = ~std::uint32_t{0};

    GameObject* gameObject_;
    TransformChanges* track_;
    // Where this transform stands in the world's list of moved transforms, while it is there.
    std::uint32_t journalIndex_ = kNotJournaled;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1.0f};
    mutable Mat4 localToWorld_{1.0f};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable bool stale_ = false;
    std::uint32_t version_ = 0;
    Quat lastTurn_{1, 0, 0, 0};
    Vec3 lastTurnAxis_{0.0f};
    float lastTurnDegrees_ = 0.0f;

    void Refresh() const;
};

}  // namespace engine
