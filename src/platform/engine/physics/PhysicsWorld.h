#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/System.h"
#include "platform/engine/physics/Layers.h"
#include "platform/engine/physics/RaycastHit.h"

namespace engine {

class CharacterController;
class Collider;
class ContactTracker;
class Joint;
class Rigidbody;
class World;
struct PhysicsActor;

struct PhysicsSettings {
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    // Velocity iterations of the contact and joint solver per step.
    int solverIterations = 10;
};

// The physics of one world, on Bullet: it owns the simulation, keeps it in step with the
// transforms, steps it after each fixed step's FixedUpdate hooks, then tells components about
// contacts and triggers (OnCollisionEnter/Stay/Exit, OnTriggerEnter/Stay/Exit) on the game
// thread. Queries see the world as it is at the moment of the call: colliders whose transforms
// were moved since the last step are moved first.
//
// Contacts are filtered by a 32x32 layer matrix (all pairs collide at first) and by
// IgnoreCollision pairs. Queries take a layer mask and leave triggers out unless asked. The
// simulation is deterministic: the same world built in the same order with the same inputs
// gives bit-identical poses.
class PhysicsWorld : public System {
public:
    explicit PhysicsWorld(World& world, PhysicsSettings settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world's physics, added on first use.
    static PhysicsWorld& Of(World& world);

    World& world() const { return world_; }
    Vec3 gravity() const { return gravity_; }
    void SetGravity(const Vec3& gravity);

    // The layer matrix. Layers outside 0..31 are refused with a message.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // The layers that objects on this layer collide with.
    LayerMask LayerCollisionMask(int layer) const;
    // Contacts between these two colliders are dropped (or allowed again).
    void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

    // The closest collider along a ray within maxDistance. A zero direction hits nothing.
    RaycastHit Raycast(const Vec3& origin, const Vec3& direction,
                       float maxDistance = kMaxQueryDistance,
                       LayerMask mask = kDefaultRaycastLayers,
                       QueryTriggers triggers = QueryTriggers::Ignore);
    // Every collider along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                       float maxDistance = kMaxQueryDistance,
                                       LayerMask mask = kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::Ignore);
    // The first collider a sphere swept along the ray touches. Colliders the sphere already
    // overlaps at its start are not reported.
    RaycastHit SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                          float maxDistance = kMaxQueryDistance,
                          LayerMask mask = kDefaultRaycastLayers,
                          QueryTriggers triggers = QueryTriggers::Ignore);
    // The closest collider on the segment from start to end.
    RaycastHit Linecast(const Vec3& start, const Vec3& end, LayerMask mask = kDefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    // The colliders overlapping a sphere, in creation order.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                         LayerMask mask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Ignore);

    // Longest distance a cast looks; longer (or infinite) distances are cut to it.
    static constexpr float kMaxQueryDistance = 100000.0f;

    void FixedStep(float step) override;
    void Shutdown() override;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Joint;
    friend class CharacterController;
    friend class ContactTracker;
    friend class OverlapFilter;
    friend class RayQuery;
    friend class SweepQuery;
    struct Bullet;

    // One hit of a swept shape, for the character controller.
    struct ShapeHit {
        bool hit = false;
        float fraction = 1.0f;
        Vec3 point{0.0f};
        Vec3 normal{0.0f};
        Collider* collider = nullptr;
    };

    // Registration, called by the components as they are enabled and disabled.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ForgetCollider(Collider& c);
    void ColliderChanged(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    void BodyModeChanged(Rigidbody& b);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    void JointChanged(Joint& j);
    std::uint32_t IdOf(Collider& c);

    // Brings Bullet up to date with the components, layers and transforms, before each step
    // and each query. Colliders are looked at only when some transform (or some layer) of the
    // world has changed since the last time.
    void Sync();
    void PlaceColliders();
    void RebuildBody(Rigidbody& b);
    void SyncActor(PhysicsActor& actor);
    void SyncMoved();
    void SyncBodyParts(Rigidbody& b);
    void ConnectJoints();
    void Disconnect(Joint& j);
    void AddToBullet(PhysicsActor& actor);
    void RemoveFromBullet(PhysicsActor& actor);
    void WriteBackBodies();
    // Moves a standalone actor's Bullet object at once, for the character controller.
    void PlaceActor(PhysicsActor& actor, const Vec3& position);

    // Contact filtering shared by the simulation and the queries.
    bool ShouldCollide(const PhysicsActor& a, const PhysicsActor& b) const;
    bool IgnoredPair(const PhysicsActor& a, const PhysicsActor& b) const;
    bool PassesQuery(const Collider& c, LayerMask mask, QueryTriggers triggers) const;
    Collider* ColliderAt(const PhysicsActor& actor, int part) const;

    RaycastHit CastRay(const Vec3& from, const Vec3& to, LayerMask mask, QueryTriggers triggers);
    void FillHit(RaycastHit& hit, Collider& c, const Vec3& point, const Vec3& normal,
                 float distance, int triangle) const;
    ShapeHit SweepCollider(Collider& self, const Vec3& from, const Vec3& to);
    // How far the collider must move to leave everything it overlaps, summed.
    Vec3 Penetration(Collider& self);

    World& world_;
    std::unique_ptr<Bullet> bullet_;
    std::unique_ptr<ContactTracker> contacts_;
    Vec3 gravity_;
    std::array<LayerMask, kLayerCount> layerMatrix_;
    std::unordered_set<std::uint64_t> ignoredPairs_;
    std::vector<Collider*> colliders_;   // registered, in order of registration
    std::vector<Rigidbody*> bodies_;     // registered
    std::vector<Joint*> joints_;         // registered
    std::vector<PhysicsActor*> actors_;  // in Bullet, in order of addition
    std::vector<Collider*> dirtyColliders_;
    std::vector<Rigidbody*> dirtyBodies_;
    // Standalone colliders that ride on a body (a trigger below it): they move whenever the
    // body does, so they are brought along after each step.
    std::vector<PhysicsActor*> riders_;
    // The actors in Bullet by the transform they follow, so that a sync visits only the actors
    // whose transforms (or, for a body, whose parts' transforms) moved.
    std::unordered_map<const Transform*, std::vector<PhysicsActor*>> actorsAt_;
    std::uint64_t nextActorOrder_ = 0;
    bool followsMoves_ = false;  // the first sync visits every actor, later ones what moved
    std::uint64_t syncedEpoch_ = ~0ull;
    std::uint64_t syncedLayerEpoch_ = ~0ull;
    std::uint64_t epochBeforeStep_ = 0;
    std::uint32_t nextColliderId_ = 1;
    bool jointsDirty_ = false;
};

}  // namespace engine
