#pragma once

// The physics layer in one include: the world's simulation, colliders, bodies, joints, the
// character controller and the results they report.

#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/CollisionMesh.h"
#include "platform/engine/physics/ConeTwistJoint.h"
#include "platform/engine/physics/ControllerColliderHit.h"
#include "platform/engine/physics/HingeJoint.h"
#include "platform/engine/physics/Joint.h"
#include "platform/engine/physics/Layers.h"
#include "platform/engine/physics/MeshCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/RaycastHit.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
