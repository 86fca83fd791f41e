/*
 * Keeps a tree of local poses and derives world poses from it on demand. Setters write local
 * values and call MarkChanged, which makes the whole subtree stale; world getters go through
 * Refresh, which rebuilds the cached matrix and rotation from the parent's. World-space setters
 * convert into the parent's space and end in the local setters, so the local pose is the single
 * source of truth. The parent pointer and the parent's child list must change together, since both
 * are walked.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace engine {

Transform::Transform(GameObject& owner) : gameObject_(&owner), track_(&owner.world().transforms_) {}

// Records the slot taken in the moved list, so the destructor can find it without a search.
// MarkChanged calls this only while no slot is held, so a transform is listed once however often
// it moves.
void Transform::Journal() {
    journalIndex_ = static_cast<std::uint32_t>(track_->moved.size());
    track_->moved.push_back(this);
}

Transform::~Transform() {
    // The slot is nulled rather than erased, because erasing would shift the entries behind it and
    // make their journalIndex_ wrong. TakeMovedTransforms drops the nulls.
    if (journalIndex_ != kNotJournaled) track_->moved[journalIndex_] = nullptr;
    // The world destroys children before parents; whatever is left is cut loose, not freed.
    for (Transform* child : children_)
        child->parent_ = nullptr;
    DetachFromParent();
}

void Transform::DetachFromParent() {
    if (parent_ == nullptr) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf is true for the transform itself, so this refuses self-parenting as well. A cycle
    // would make the loops that climb parent_, such as root(), run forever.
    if (parent != nullptr && parent->IsChildOf(*this)) {
        gameObject_->world().log().Error("Transform::SetParent: '" + gameObject_->name() +
                                         "' cannot become a child of its own descendant '" +
                                         parent->gameObject().name() + "'");
        return;
    }
    // Read before relinking: these getters go through the current parent, and afterwards they
    // would answer for the new one.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent_ != nullptr) parent_->children_.push_back(this);
    if (worldPositionStays) {
        if (parent_ != nullptr) {
            localPosition_ = parent_->InverseTransformPoint(worldPos);
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * worldRot);
            Vec3 ps = parent_->lossyScale();
            // A parent axis scaled to 0 cannot be divided out, so the world value is kept there.
            // Otherwise a world scale of 6 under a parent scale of 2 becomes a local 3.
            auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
            localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                           safeDiv(worldScale.z, ps.z)};
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    // Needed even when the local pose was left alone, since the new parent gives it a different
    // world pose.
    MarkChanged();
    gameObject_->ParentChanged();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Walks one path segment at a time and takes the first child with a matching name. It does not
// back up: with two children "a", only the first is searched for "a/b". An empty path gives
// nullptr.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_) {
            if (c->gameObject().name() == head) {
                next = c;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr)
        t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (parent_ == nullptr) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_ == nullptr) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so index is the final position. With four siblings, 9 becomes 3,
    // the last place.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

// Goes down the whole subtree even where a child is already stale, because each change must also
// bump the versions below it.
void Transform::MarkChildrenChanged() {
    for (Transform* c : children_)
        c->MarkChanged();
}

void Transform::Refresh() const {
    if (!stale_) return;
    // Applied right to left: scale, then rotation, then translation.
    Mat4 local = glm::translate(Mat4{1.0f}, localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4{1.0f}, localScale_);
    if (parent_ != nullptr) {
        // Asking the parent for its matrix refreshes it first, so staleness is resolved from the
        // highest stale ancestor downwards.
        localToWorld_ = parent_->localToWorldMatrix() * local;
        // Composed from quaternions rather than taken out of the matrix, whose axes also carry
        // scale.
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    stale_ = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkChanged();
}

void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkChanged();
}

void Transform::SetLocalPositionAndRotation(const Vec3& p, const Quat& q) {
    localPosition_ = p;
    localRotation_ = Renormalized(q);
    MarkChanged();
}

Vec3 Transform::localEulerAngles() const {
    return math::EulerAngles(localRotation_);
}
void Transform::SetLocalEulerAngles(const Vec3& d) {
    SetLocalRotation(math::Euler(d));
}

const Mat4& Transform::localToWorldMatrix() const {
    Refresh();
    return localToWorld_;
}

Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::position() const {
    return Vec3(localToWorldMatrix()[3]);
}

Quat Transform::rotation() const {
    Refresh();
    return worldRotation_;
}

// Multiplies local scales axis by axis up the chain and ignores rotations in between, so it reads
// no cache.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* t = parent_; t != nullptr; t = t->parent_)
        s *= t->localScale_;
    return s;
}

void Transform::SetPosition(const Vec3& p) {
    SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
    SetLocalRotation(parent_ != nullptr ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    if (parent_ == nullptr) {
        SetLocalPositionAndRotation(p, q);
        return;
    }
    // Both conversions use the parent's pose only, and one combined write marks the subtree once
    // instead of twice.
    SetLocalPositionAndRotation(parent_->InverseTransformPoint(p),
                                glm::inverse(parent_->rotation()) * q);
}

Vec3 Transform::eulerAngles() const {
    return math::EulerAngles(rotation());
}
void Transform::SetEulerAngles(const Vec3& d) {
    SetRotation(math::Euler(d));
}

Vec3 Transform::forward() const {
    return rotation() * math::kForward;
}
Vec3 Transform::right() const {
    return rotation() * math::kRight;
}
Vec3 Transform::up() const {
    return rotation() * math::kUp;
}
void Transform::SetForward(const Vec3& d) {
    SetRotation(math::LookRotation(d));
}

void Transform::Translate(const Vec3& delta, Space space) {
    // TransformDirection leaves out scale, so a delta of length 1 moves one world unit even on a
    // scaled object.
    if (space == Space::Self)
        SetPosition(position() + TransformDirection(delta));
    else
        SetPosition(position() + delta);
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    Quat q = math::Euler(eulerDegrees);
    // Multiplying on the right turns about the transform's own axes; on the left, as below, about
    // the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateInWorld(const Quat& q) {
    SetRotation(q * rotation());
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = math::AngleAxis(degrees, axis);
    // The offset from the pivot is turned and added back: 180 degrees about Y through the origin
    // takes (2,0,0) to (-2,0,0).
    SetPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 d = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the current rotation stays.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(math::LookRotation(d, worldUp));
}

void Transform::LookAt(const Transform& target, const Vec3& worldUp) {
    LookAt(target.position(), worldUp);
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    // A fourth component of 1 lets the matrix's translation apply; the vector versions pass 0 to
    // leave it out.
    return Vec3(localToWorldMatrix() * Vec4(p, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f));
}

Vec3 Transform::TransformDirection(const Vec3& d) const {
    return rotation() * d;
}
Vec3 Transform::InverseTransformDirection(const Vec3& d) const {
    return glm::inverse(rotation()) * d;
}

Vec3 Transform::TransformVector(const Vec3& v) const {
    return Vec3(localToWorldMatrix() * Vec4(v, 0.0f));
}

Vec3 Transform::InverseTransformVector(const Vec3& v) const {
    return Vec3(worldToLocalMatrix() * Vec4(v, 0.0f));
}

}  // namespace engine
