/*
 * Registers a joint with the world's physics while it is enabled. The setters store a value and
 * call Rebuild, which does nothing before registration; PhysicsWorld makes the constraint later,
 * in ConnectJoints.
 */
#include "platform/engine/physics/Joint.h"

#include "platform/engine/World.h"
#include "platform/engine/physics/BulletConvert.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"

namespace engine {

Joint::Joint() = default;
Joint::~Joint() = default;

void Joint::OnEnable() {
    // A missing body only brings a warning: the joint is registered all the same and can connect
    // once a body is added.
    if (GetComponent<Rigidbody>() == nullptr)
        world().log().Warning(DebugName() + " needs a Rigidbody on its object; it holds nothing");
    PhysicsWorld::Of(world()).AddJoint(*this);
}

void Joint::OnDisable() {
    if (physics_ != nullptr) physics_->RemoveJoint(*this);
}

void Joint::Rebuild() {
    if (physics_ != nullptr) physics_->JointChanged(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    Rebuild();
}

void Joint::SetAnchor(const Vec3& anchor) {
    anchor_ = anchor;
    Rebuild();
}

void Joint::SetAxis(const Vec3& axis) {
    // Checked before normalizing, which would divide by zero; the old axis stays.
    if (glm::length(axis) < math::kEpsilon) {
        world().log().Warning(DebugName() + ": a joint axis cannot be zero");
        return;
    }
    axis_ = glm::normalize(axis);
    Rebuild();
}

void Joint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    Rebuild();
}

Vec3 Joint::SecondaryAxis() const {
    return math::kUp;
}

}  // namespace engine
