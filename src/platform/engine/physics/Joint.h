#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/physics/Rigidbody.h"

class btRigidBody;
class btTypedConstraint;

namespace engine {

class PhysicsWorld;

// Ties the Rigidbody on its object to a connected body (or, without one, to a fixed point in
// the world). The anchor is in the object's own axes; the connected body's side is taken from
// where the two bodies are when the joint is made, so a ragdoll keeps the pose it was built in.
// The joint is made once both bodies are in the simulation and remade whenever either
// rejoins it. Joined bodies do not collide with each other unless enableCollision is set.
class Joint : public Component {
public:
    ~Joint() override;

    Rigidbody* connectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody* body);
    const Vec3& anchor() const { return anchor_; }
    void SetAnchor(const Vec3& anchor);
    // The main axis of the joint in the object's own axes (hinge axis, twist axis).
    const Vec3& axis() const { return axis_; }
    void SetAxis(const Vec3& axis);
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);
    // Whether the joint is holding its bodies together right now.
    bool isConnected() const { return constraint_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Joint();
    // Builds the Bullet constraint between the two bodies given each one's joint frame (x
    // along the axis) in its own space. `other` is null for a joint to the world.
    virtual std::unique_ptr<btTypedConstraint> Build(btRigidBody& own, btRigidBody* other,
                                                     const Quat& ownFrameRotation,
                                                     const Vec3& ownFramePosition,
                                                     const Quat& otherFrameRotation,
                                                     const Vec3& otherFramePosition) const = 0;
    // The frame's second axis, in the object's own axes; made square to the main axis.
    virtual Vec3 SecondaryAxis() const;
    // Call after changing anything Build reads.
    void Rebuild();
    btTypedConstraint* constraint() const { return constraint_.get(); }

private:
    friend class PhysicsWorld;

    PhysicsWorld* physics_ = nullptr;
    std::unique_ptr<btTypedConstraint> constraint_;
    Ref<Rigidbody> connectedBody_;
    Rigidbody* builtOwn_ = nullptr;
    Rigidbody* builtOther_ = nullptr;
    Vec3 anchor_{0.0f};
    Vec3 axis_{1.0f, 0.0f, 0.0f};
    bool enableCollision_ = false;
};

}  // namespace engine
