/*
 * Runs the Bullet simulation of one World and keeps it matched to the transforms of the game
 * objects. Registering or changing a component mostly just marks it dirty; Sync later places
 * colliders, rebuilds bodies, connects joints and copies moved transforms into Bullet. FixedStep
 * syncs, steps Bullet, writes body poses back to the transforms and then sends contact events.
 * Ray, sphere and overlap queries sync first too, while SweepCollider and Penetration work on the
 * state as it stands. Each Bullet object's user pointer leads to its PhysicsActor, which the
 * filter and the query callbacks rely on.
 */
#include "platform/engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/engine/World.h"
#include "platform/engine/physics/BulletConvert.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/ContactTracker.h"
#include "platform/engine/physics/Joint.h"
#include "platform/engine/physics/MeshCollider.h"
#include "platform/engine/physics/Rigidbody.h"

namespace engine {

using bullet::ToBt;
using bullet::ToVec3;

namespace {

// Sorted first, so ids 9 and 4 give the same key in either order, with 4 in the upper half.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

bool ValidLayer(int layer) {
    return layer >= 0 && layer < kLayerCount;
}

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Shapes are built from the size of the scale alone, so a mirrored object with scale -2 gets the
// same shape as one with 2.
Vec3 AbsScale(const Transform& t) {
    return glm::abs(t.lossyScale());
}

// Where a standalone collider sits in the world: its object's pose, moved to its centre.
btTransform ColliderPose(const Collider& c, const Vec3& center, bool upright) {
    const Transform& t = c.transform();
    // An upright collider ignores its object's rotation, but its centre still goes through the
    // full transform and so moves round with the object.
    Quat rotation = upright ? math::kIdentity : t.rotation();
    return ToBt(rotation, t.TransformPoint(center));
}

btTransform BodyPose(const Rigidbody& b) {
    return ToBt(b.transform().rotation(), b.transform().position());
}

}  // namespace

// Bullet asks this before it pairs two objects in its broadphase.
class OverlapFilter : public btOverlapFilterCallback {
public:
    explicit OverlapFilter(const PhysicsWorld& physics) : physics_(physics) {}
    // Bullet asks as soon as an object is added, so the user pointer must be set before
    // AddToBullet. An object without one pairs with nothing.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const PhysicsActor*>(
            static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        auto* b = static_cast<const PhysicsActor*>(
            static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        return a != nullptr && b != nullptr && physics_.ShouldCollide(*a, *b);
    }

private:
    const PhysicsWorld& physics_;
};

// The order of the members matters. The dispatcher is built on the configuration and the dynamics
// world on everything above it, so each must exist before what uses it and be destroyed after it.
struct PhysicsWorld::Bullet {
    explicit Bullet(const PhysicsWorld& physics)
        : dispatcher(&configuration),
          dynamics(&dispatcher, &broadphase, &solver, &configuration),
          filter(physics) {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // Static objects keep their bounding boxes until they are moved.
        dynamics.setForceUpdateAllAabbs(false);
    }
    // The filter is declared last and destroyed first, so the pair cache must let go of it before
    // that.
    ~Bullet() { broadphase.getOverlappingPairCache()->setOverlapFilterCallback(nullptr); }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics;
    OverlapFilter filter;
};

PhysicsWorld::PhysicsWorld(World& world, PhysicsSettings settings)
    : world_(world),
      bullet_(std::make_unique<Bullet>(*this)),
      contacts_(std::make_unique<ContactTracker>(*this)),
      gravity_(settings.gravity) {
    layerMatrix_.fill(kAllLayers);
    bullet_->dynamics.setGravity(ToBt(gravity_));
    // At least one solver iteration is kept, whatever the settings ask for.
    bullet_->dynamics.getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
}

PhysicsWorld::~PhysicsWorld() {
    Shutdown();
}

// The world's physics is made on first use: an existing system is returned, otherwise one is
// added.
PhysicsWorld& PhysicsWorld::Of(World& world) {
    if (PhysicsWorld* existing = world.FindSystem<PhysicsWorld>()) return *existing;
    return world.AddSystem<PhysicsWorld>(world);
}

void PhysicsWorld::Shutdown() {
    // Components normally leave on their own as their objects go; whatever is left (a world
    // torn down mid-frame) is cut loose here so no Bullet object outlives its world.
    for (Joint* j : std::vector<Joint*>(joints_))
        RemoveJoint(*j);
    // Joints are gone by now because their constraints point at these bodies, and colliders go
    // last because the bodies' shapes point at theirs. Each loop walks a copy, since the call
    // inside erases from the list itself.
    for (Rigidbody* b : std::vector<Rigidbody*>(bodies_))
        RemoveBody(*b);
    for (Collider* c : std::vector<Collider*>(colliders_))
        RemoveCollider(*c);
    contacts_->Clear();
}

// --- settings ---

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    if (!Finite(gravity)) {
        world_.log().Warning("physics: gravity must be finite");
        return;
    }
    gravity_ = gravity;
    bullet_->dynamics.setGravity(ToBt(gravity));
    // Bullet only tells bodies that are awake; sleeping ones must fall too once woken.
    for (Rigidbody* b : bodies_)
        if (b->body_ && b->useGravity_ && !b->isKinematic_) {
            b->body_->setGravity(ToBt(gravity));
            b->body_->activate(true);
        }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        world_.log().Warning("physics: layers are 0..31, not " + std::to_string(a) + " and " +
                             std::to_string(b));
        return;
    }
    // Both rows are changed together because ShouldCollide reads only one of them. Ignoring layers
    // 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
    if (ignore) {
        layerMatrix_[a] &= ~LayerBit(b);
        layerMatrix_[b] &= ~LayerBit(a);
    } else {
        layerMatrix_[a] |= LayerBit(b);
        layerMatrix_[b] |= LayerBit(a);
    }
    // Pairs already made under the old matrix are made again under the new one.
    for (PhysicsActor* actor : std::vector<PhysicsActor*>(actors_)) {
        // The loop walks a copy because taking an actor out and adding it again reorders actors_.
        int layer = actor->transform->gameObject().layer();
        if (layer == a || layer == b) {
            RemoveFromBullet(*actor);
            AddToBullet(*actor);
        }
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (layerMatrix_[a] & LayerBit(b)) == 0;
}

// A layer out of range gives an empty mask, which matches nothing.
LayerMask PhysicsWorld::LayerCollisionMask(int layer) const {
    return ValidLayer(layer) ? layerMatrix_[layer] : 0;
}

// 0 means not numbered yet. A collider keeps its number when it is removed and added again, so its
// ignored pairs still apply.
std::uint32_t PhysicsWorld::IdOf(Collider& c) {
    if (c.id_ == 0) c.id_ = nextColliderId_++;
    return c.id_;
}

// Works for colliders that are not in the simulation too: the pair is recorded under their ids and
// applies once they are added. Those already in it are taken out and put back so that the
// broadphase asks the filter again.
void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    std::uint64_t key = PairKey(IdOf(a), IdOf(b));
    if (ignore)
        ignoredPairs_.insert(key);
    else
        ignoredPairs_.erase(key);
    for (Collider* c : {&a, &b}) {
        if (c->physics_ != this) continue;
        // The object to add again is the collider's own if it stands alone, otherwise that of the
        // whole body it belongs to.
        PhysicsActor* actor = c->actor_.inWorld                        ? &c->actor_
                              : c->owner_ && c->owner_->actor_.inWorld ? &c->owner_->actor_
                                                                       : nullptr;
        if (actor != nullptr) {
            RemoveFromBullet(*actor);
            AddToBullet(*actor);
        }
    }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    // A collider without an id was never given to IgnoreCollision, so no pair can name it.
    if (a.id_ == 0 || b.id_ == 0) return false;
    return ignoredPairs_.count(PairKey(a.id_, b.id_)) != 0;
}

// --- filtering ---

bool PhysicsWorld::IgnoredPair(const PhysicsActor& a, const PhysicsActor& b) const {
    // Visits the one id of a collider standing alone, or the ids of all the parts of a body.
    auto each = [](const PhysicsActor& actor, auto&& visit) {
        if (actor.collider != nullptr) {
            visit(actor.collider->id_);
        } else {
            for (const Collider* c : actor.body->parts_)
                visit(c->id_);
        }
    };
    bool ignored = false;
    each(a, [&](std::uint32_t ia) {
        each(b,
             [&](std::uint32_t ib) { ignored = ignored || ignoredPairs_.count(PairKey(ia, ib)); });
    });
    // One ignored pair of parts is enough for the two actors to be ignored as a whole.
    return ignored;
}

bool PhysicsWorld::ShouldCollide(const PhysicsActor& a, const PhysicsActor& b) const {
    if (&a == &b) return false;
    int la = a.transform->gameObject().layer();
    int lb = b.transform->gameObject().layer();
    if ((layerMatrix_[la] & LayerBit(lb)) == 0) return false;
    // Only a collider standing alone counts as a trigger here, since a body's actor has no single
    // collider.
    bool triggerA = a.collider != nullptr && a.collider->isTrigger();
    bool triggerB = b.collider != nullptr && b.collider->isTrigger();
    if (triggerA || triggerB) {
        // A trigger reports what moves through it; two fixed things never meet.
        if (!a.movable && !b.movable) return false;
    } else if (!a.dynamic && !b.dynamic) {
        return false;
    }
    // The empty check comes first because comparing every part with every part is the costly test,
    // and most worlds may not need it.
    return ignoredPairs_.empty() || !IgnoredPair(a, b);
}

bool PhysicsWorld::PassesQuery(const Collider& c, LayerMask mask, QueryTriggers triggers) const {
    if ((mask & LayerBit(c.layer())) == 0) return false;
    return triggers == QueryTriggers::Collide || !c.isTrigger();
}

// The part number is the child index in the compound, so parts_ must keep the order in which
// RebuildBody adds the children. With a single part an index of -1 still finds it; with two parts
// it gives null, as there is no telling which was hit.
Collider* PhysicsWorld::ColliderAt(const PhysicsActor& actor, int part) const {
    if (actor.collider != nullptr) return actor.collider;
    const auto& parts = actor.body->parts_;
    if (part >= 0 && part < static_cast<int>(parts.size())) return parts[part];
    return parts.size() == 1 ? parts[0] : nullptr;
}

// --- registration ---

void PhysicsWorld::AddCollider(Collider& c) {
    c.physics_ = this;
    // The id must exist before placement, because a body keeps its parts sorted by it.
    IdOf(c);
    colliders_.push_back(&c);
    c.placementDirty_ = true;
    dirtyColliders_.push_back(&c);
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    // The flag keeps a collider from being listed twice, however often it changes before the next
    // Sync.
    if (c.physics_ != this || c.placementDirty_) return;
    c.placementDirty_ = true;
    dirtyColliders_.push_back(&c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.physics_ != this) return;
    // Comes first, while the collider is still registered: the tracker holds plain pointers to it.
    contacts_->Forget(c);
    if (c.actor_.inWorld) RemoveFromBullet(c.actor_);
    if (Rigidbody* owner = c.owner_) {
        auto& parts = owner->parts_;
        auto it = std::find(parts.begin(), parts.end(), &c);
        if (it != parts.end()) {
            // The body must not hold the shape past this call: it goes with the component.
            parts.erase(it);
            // The body's shape still points at the leaving collider's shape, so the body stays out
            // of Bullet until Sync has rebuilt it without that part.
            if (owner->actor_.inWorld) RemoveFromBullet(owner->actor_);
            if (!owner->partsDirty_) {
                owner->partsDirty_ = true;
                dirtyBodies_.push_back(owner);
            }
        }
    }
    c.owner_ = nullptr;
    c.standalone_.reset();
    // Cleared only after RemoveFromBullet, which needs the actor's transform to find its entries.
    c.actor_ = PhysicsActor{};
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
    dirtyColliders_.erase(std::remove(dirtyColliders_.begin(), dirtyColliders_.end(), &c),
                          dirtyColliders_.end());
    c.placementDirty_ = false;
    c.physics_ = nullptr;
}

void PhysicsWorld::ForgetCollider(Collider& c) {
    if (c.id_ == 0) return;
    for (auto it = ignoredPairs_.begin(); it != ignoredPairs_.end();) {
        // The collider's id can sit in either half of the key, depending on whether the other id
        // was higher or lower.
        if ((*it >> 32) == c.id_ || (*it & 0xFFFFFFFFu) == c.id_)
            it = ignoredPairs_.erase(it);
        else
            ++it;
    }
}

void PhysicsWorld::AddBody(Rigidbody& b) {
    b.physics_ = this;
    bodies_.push_back(&b);
    // The Bullet body is not made here but in RebuildBody, once the colliders have been placed and
    // the parts are known.
    b.partsDirty_ = true;
    dirtyBodies_.push_back(&b);
    // Colliders below may now belong to this body instead of standing alone.
    for (Collider* c : b.gameObject().GetComponentsInChildren<Collider>())
        if (c->physics_ == this) ColliderChanged(*c);
    // Joints that were waiting for this body get another try at the next Sync.
    jointsDirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    if (b.physics_ != this) return;
    for (Joint* j : joints_)
        if (j->builtOwn_ == &b || j->builtOther_ == &b) {
            // The constraint must go while both Bullet bodies still exist. The joint stays
            // registered and connects again if the body returns.
            Disconnect(*j);
            jointsDirty_ = true;
        }
    if (b.actor_.inWorld) RemoveFromBullet(b.actor_);
    for (Collider* c : colliders_)
        if (c->owner_ == &b) {
            // The parts are set free and marked, so that the next Sync finds them another body
            // further up or lets them stand alone.
            c->owner_ = nullptr;
            ColliderChanged(*c);
        }
    if (b.body_) {
        // The velocities are saved so that the body goes on moving as before when it is added
        // again and RebuildBody makes a new Bullet body.
        b.pendingVelocity_ = ToVec3(b.body_->getLinearVelocity());
        b.pendingAngularVelocity_ = ToVec3(b.body_->getAngularVelocity());
    }
    b.parts_.clear();
    // The body goes before the compound because it points at the compound as its shape.
    b.body_.reset();
    b.compound_.reset();
    b.actor_ = PhysicsActor{};
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &b), bodies_.end());
    dirtyBodies_.erase(std::remove(dirtyBodies_.begin(), dirtyBodies_.end(), &b),
                       dirtyBodies_.end());
    b.physics_ = nullptr;
}

void PhysicsWorld::BodyModeChanged(Rigidbody& b) {
    // With parts dirty there is nothing to do, as RebuildBody applies mass and mode anyway.
    if (b.physics_ != this || !b.body_ || b.partsDirty_) return;
    bool inWorld = b.actor_.inWorld;
    // Taking the body out and adding it again makes Bullet judge its pairs afresh under the new
    // mode.
    if (inWorld) RemoveFromBullet(b.actor_);
    b.ApplyMassAndMode();
    if (inWorld) AddToBullet(b.actor_);
}

void PhysicsWorld::AddJoint(Joint& j) {
    j.physics_ = this;
    joints_.push_back(&j);
    jointsDirty_ = true;
}

void PhysicsWorld::RemoveJoint(Joint& j) {
    if (j.physics_ != this) return;
    Disconnect(j);
    joints_.erase(std::remove(joints_.begin(), joints_.end(), &j), joints_.end());
    j.physics_ = nullptr;
}

// Only drops the old constraint. The next Sync builds the new one, so several changes in a row
// cost one build.
void PhysicsWorld::JointChanged(Joint& j) {
    if (j.physics_ != this) return;
    Disconnect(j);
    jointsDirty_ = true;
}

void PhysicsWorld::AddToBullet(PhysicsActor& actor) {
    if (actor.inWorld) return;
    if (actor.body != nullptr) {
        // Group and mask have all bits set, which leaves the choice of pairs to OverlapFilter.
        bullet_->dynamics.addRigidBody(actor.body->body_.get(), -1, -1);
    } else {
        bullet_->dynamics.addCollisionObject(actor.object, -1, -1);
        // Bullet skips a pair when neither side is active. A static object kept asleep therefore
        // lets a body resting on it sleep without further contact tests.
        if (actor.object->isStaticObject()) actor.object->setActivationState(ISLAND_SLEEPING);
    }
    actor.inWorld = true;
    actor.syncedVersion = actor.transform->version();
    actor.syncedLayer = actor.transform->gameObject().layer();
    // Every add takes a new number, so an actor added again moves to the end, just as it does in
    // actors_.
    actor.order = nextActorOrder_++;
    actors_.push_back(&actor);
    actorsAt_[actor.transform].push_back(&actor);
    // A rider is a collider with an object of its own below a body, such as a trigger.
    // WriteBackBodies moves the riders after the bodies.
    if (actor.collider != nullptr && actor.collider->owner_ != nullptr) riders_.push_back(&actor);
}

void PhysicsWorld::RemoveFromBullet(PhysicsActor& actor) {
    if (!actor.inWorld) return;
    if (actor.body != nullptr)
        bullet_->dynamics.removeRigidBody(actor.body->body_.get());
    else
        bullet_->dynamics.removeCollisionObject(actor.object);
    actor.inWorld = false;
    actors_.erase(std::remove(actors_.begin(), actors_.end(), &actor), actors_.end());
    // Looked up by the transform, so the actor's transform must still be the one it was added
    // with.
    if (auto at = actorsAt_.find(actor.transform); at != actorsAt_.end()) {
        std::erase(at->second, &actor);
        if (at->second.empty()) actorsAt_.erase(at);
    }
    riders_.erase(std::remove(riders_.begin(), riders_.end(), &actor), riders_.end());
}

// --- keeping Bullet in step ---

void PhysicsWorld::Sync() {
    // Placing colliders may rebuild bodies, and rebuilding may find rescaled colliders.
    for (int pass = 0; pass < 3 && (!dirtyColliders_.empty() || !dirtyBodies_.empty()); ++pass) {
        // Colliders come first because placing them fills the lists of parts that RebuildBody
        // reads. What is still dirty after three passes waits for the next Sync.
        PlaceColliders();
        std::vector<Rigidbody*> bodies;
        // Swapped out, so that bodies marked dirty during the rebuild gather in a fresh list for
        // the next pass.
        bodies.swap(dirtyBodies_);
        for (Rigidbody* b : bodies)
            RebuildBody(*b);
    }
    // Comes after the bodies are rebuilt, since a joint connects only to bodies that are in
    // Bullet.
    if (jointsDirty_) ConnectJoints();
    // The epoch check spares the walk over all actors while no layer has changed.
    if (world_.layerEpoch() != syncedLayerEpoch_) {
        syncedLayerEpoch_ = world_.layerEpoch();
        for (PhysicsActor* actor : std::vector<PhysicsActor*>(actors_)) {
            if (actor->transform->gameObject().layer() == actor->syncedLayer) continue;
            // Re-adding lets the broadphase pair it again under its new layer.
            RemoveFromBullet(*actor);
            AddToBullet(*actor);
        }
    }
    if (world_.transformEpoch() != syncedEpoch_) {
        SyncMoved();
        syncedEpoch_ = world_.transformEpoch();
    }
    if (!dirtyColliders_.empty()) PlaceColliders();
}

void PhysicsWorld::SyncMoved() {
    std::vector<Transform*> moved = world_.TakeMovedTransforms();
    if (!followsMoves_) {
        // Moves made before the world kept a record are not in it: look at everything once.
        followsMoves_ = true;
        for (PhysicsActor* actor : actors_)
            SyncActor(*actor);
        return;
    }
    std::vector<PhysicsActor*> touched;
    for (const Transform* t : moved) {
        // Several actors can share a transform, for instance a body and a trigger on the same
        // object.
        if (auto at = actorsAt_.find(t); at != actorsAt_.end())
            touched.insert(touched.end(), at->second.begin(), at->second.end());
        // A moved part is a move of the body it belongs to, somewhere above it. Parts are
        // colliders: a transform that carries none (a soldier's visible pieces and gun, his
        // muzzle) moves no body, and whatever hangs below it is in the record by itself.
        if (t->gameObject().GetComponent<Collider>() == nullptr) continue;
        for (const Transform* up = t->parent(); up != nullptr; up = up->parent())
            if (auto at = actorsAt_.find(up); at != actorsAt_.end())
                for (PhysicsActor* actor : at->second)
                    if (actor->body != nullptr) touched.push_back(actor);
    }
    // In the order they joined Bullet, as a visit of every actor would meet them.
    std::sort(touched.begin(), touched.end(),
              [](const PhysicsActor* a, const PhysicsActor* b) { return a->order < b->order; });
    // An actor can be listed twice, once for its own move and once for a part's. Sorting by the
    // unique order number puts such copies side by side, where unique can drop them.
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (PhysicsActor* actor : touched)
        SyncActor(*actor);
}

// Decides for each dirty collider whether it becomes part of a body or an object of its own. A
// part only goes into the body's list and leaves the body dirty for RebuildBody; a lone collider
// is set up and added to Bullet right here.
void PhysicsWorld::PlaceColliders() {
    std::vector<Collider*> dirty;
    dirty.swap(dirtyColliders_);
    for (Collider* c : dirty) {
        if (c->physics_ != this) continue;
        c->placementDirty_ = false;
        Rigidbody* body = nullptr;
        for (Transform* t = &c->transform(); t != nullptr && body == nullptr; t = t->parent()) {
            Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
            // The nearest body at or above the collider wins. One that is not registered here is
            // passed over and the search goes on upwards.
            if (rb != nullptr && rb->physics_ == this) body = rb;
        }
        bool join = body != nullptr && c->CanJoinBody();
        Vec3 scale = AbsScale(c->transform());

        // The object must leave Bullet before its shape is replaced below, because it points at
        // the old one.
        if (c->actor_.inWorld) RemoveFromBullet(c->actor_);
        if (Rigidbody* old = c->owner_) {
            auto& parts = old->parts_;
            auto it = std::find(parts.begin(), parts.end(), c);
            if (it != parts.end()) {
                parts.erase(it);
                if (old->actor_.inWorld) RemoveFromBullet(old->actor_);
                if (!old->partsDirty_) {
                    old->partsDirty_ = true;
                    dirtyBodies_.push_back(old);
                }
            }
        }
        // The shape is kept if just the place or the owner changed; it is built again when marked
        // dirty, missing or made for another scale.
        if (c->shapeDirty_ || !c->shape_ || scale != c->builtScale_) {
            c->shape_ = c->BuildShape(scale);
            c->builtScale_ = scale;
            c->shapeDirty_ = false;
        }
        c->owner_ = body;
        // Without a shape, as for a mesh collider without a mesh, nothing enters Bullet until the
        // collider changes again.
        if (!c->shape_) continue;

        if (join) {
            auto& parts = body->parts_;
            // Inserting by id gives the parts the same order on every run, whatever order they
            // were registered in.
            auto at = std::lower_bound(parts.begin(), parts.end(), c,
                                       [](Collider* x, Collider* y) { return x->id_ < y->id_; });
            parts.insert(at, c);
            if (body->actor_.inWorld) RemoveFromBullet(body->actor_);
            if (!body->partsDirty_) {
                body->partsDirty_ = true;
                dirtyBodies_.push_back(body);
            }
            continue;
        }
        if (!c->standalone_) c->standalone_ = std::make_unique<btCollisionObject>();
        btCollisionObject& object = *c->standalone_;
        bool character = dynamic_cast<CharacterController*>(c) != nullptr;
        // Characters and colliders riding on a body are moved from code, so they become kinematic;
        // everything else is static.
        bool movable = character || body != nullptr;
        int flags = c->isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
        flags |=
            movable ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        object.setCollisionFlags(flags);
        object.setCollisionShape(c->shape_.get());
        object.setFriction(c->friction_);
        object.setRestitution(c->bounciness_);
        // Bullet must not put a moving object to sleep, or it would miss contacts with bodies that
        // sleep as well.
        object.forceActivationState(movable ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        btTransform pose = ColliderPose(*c, c->ShapeCenter(), c->KeepsUpright());
        object.setWorldTransform(pose);
        object.setInterpolationWorldTransform(pose);
        c->actor_.object = &object;
        c->actor_.transform = &c->transform();
        c->actor_.collider = c;
        c->actor_.body = nullptr;
        c->actor_.movable = movable;
        c->actor_.dynamic = false;
        // The actor is a member of the collider, so its address stays valid for as long as the
        // component exists.
        object.setUserPointer(&c->actor_);
        AddToBullet(c->actor_);
    }
}

namespace {

// A part's pose in its body's frame: where its centre sits relative to the body's origin.
btTransform PartPose(const Rigidbody& body, const Collider& part, const Vec3& center) {
    // On the body's own object just the scaled centre matters: centre (0, 1, 0) at scale 2 lies at
    // (0, 2, 0) in the body. Taking the short way also avoids rounding from the two poses.
    if (&part.gameObject() == &body.gameObject())
        return btTransform(btQuaternion::getIdentity(),
                           ToBt(center * body.transform().lossyScale()));
    btTransform bodyPose = BodyPose(body);
    btTransform partPose = ColliderPose(part, center, false);
    // With no rotation, a body at x = 10 and a part at x = 12 give an offset of 2.
    return bodyPose.inverse() * partPose;
}

// The small tolerance keeps rounding in the transforms from counting as a moved part each time the
// body moves.
bool SamePose(const btTransform& a, const btTransform& b) {
    const float tolerance = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > tolerance * tolerance) return false;
    return a.getRotation().angleShortestPath(b.getRotation()) <= tolerance;
}

}  // namespace

void PhysicsWorld::RebuildBody(Rigidbody& b) {
    if (b.physics_ != this) return;
    b.partsDirty_ = false;
    // The body must be out of Bullet while its shape, mass and mode change; AddToBullet at the end
    // puts it back.
    if (b.actor_.inWorld) RemoveFromBullet(b.actor_);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts_.size()));
    for (Collider* part : b.parts_) {
        compound->addChildShape(PartPose(b, *part, part->ShapeCenter()), part->shape_.get());
        // Remembered so that SyncBodyParts looks again only at parts whose transform has changed
        // since this build.
        part->partVersion_ = part->transform().version();
    }
    // One collider centred on the body's own object is the body's shape itself: Bullet then
    // skips the compound's extra bounding box and dispatch on every contact.
    const Collider* only = b.parts_.size() == 1 ? b.parts_[0] : nullptr;
    b.direct_ = only != nullptr && &only->gameObject() == &b.gameObject() &&
                only->ShapeCenter() == Vec3{0.0f};
    btCollisionShape* shape = b.direct_ ? only->shape_.get() : compound.get();
    if (b.parts_.empty()) {
        // A body without parts still needs a shape to exist in Bullet. With an empty one it moves
        // but touches nothing.
        if (!b.empty_) b.empty_ = std::make_unique<btEmptyShape>();
        shape = b.empty_.get();
    }
    if (!b.body_) {
        btRigidBody::btRigidBodyConstructionInfo info(b.mass_, nullptr, shape);
        b.body_ = std::make_unique<btRigidBody>(info);
        btTransform pose = BodyPose(b);
        b.body_->setWorldTransform(pose);
        b.body_->setInterpolationWorldTransform(pose);
        b.body_->setLinearVelocity(ToBt(b.pendingVelocity_));
        b.body_->setAngularVelocity(ToBt(b.pendingAngularVelocity_));
        // Bullet's own damping is off because FixedStep applies the drag itself.
        b.body_->setDamping(0.0f, 0.0f);
        b.actor_.object = b.body_.get();
        b.actor_.transform = &b.transform();
        b.actor_.body = &b;
        b.actor_.collider = nullptr;
        b.actor_.movable = true;
        b.body_->setUserPointer(&b.actor_);
    } else {
        // The Bullet body is kept, and with it its velocity. It must point at the new shape before
        // the old compound is freed below.
        b.body_->setCollisionShape(shape);
    }
    b.compound_ = std::move(compound);
    b.ApplyMassAndMode();
    AddToBullet(b.actor_);
}

void PhysicsWorld::SyncBodyParts(Rigidbody& b) {
    bool changed = false;
    for (int i = 0; i < static_cast<int>(b.parts_.size()); ++i) {
        Collider& part = *b.parts_[i];
        std::uint32_t version = part.transform().version();
        if (version == part.partVersion_) continue;
        part.partVersion_ = version;
        // A new scale needs a new shape, which cannot be made in place, so the collider goes back
        // to PlaceColliders.
        if (AbsScale(part.transform()) != part.builtScale_) {
            part.shapeDirty_ = true;
            ColliderChanged(part);
            continue;
        }
        // A part on the body's own object keeps its place in the body as the body moves.
        if (b.direct_ || &part.gameObject() == &b.gameObject()) continue;
        btTransform pose = PartPose(b, part, part.ShapeCenter());
        if (!SamePose(pose, b.compound_->getChildTransform(i))) {
            // The false puts off the new bounding box, which is then worked out once after the
            // loop for all the moved parts.
            b.compound_->updateChildTransform(i, pose, false);
            changed = true;
        }
    }
    if (changed) b.compound_->recalculateLocalAabb();
}

void PhysicsWorld::SyncActor(PhysicsActor& actor) {
    // Parts are checked before the version test below, since a part can move while the body's own
    // transform stays the same.
    if (actor.body != nullptr) SyncBodyParts(*actor.body);
    std::uint32_t version = actor.transform->version();
    if (version == actor.syncedVersion) return;
    actor.syncedVersion = version;
    btCollisionObject& object = *actor.object;
    if (actor.collider != nullptr) {
        Collider& c = *actor.collider;
        if (AbsScale(c.transform()) != c.builtScale_) {
            c.shapeDirty_ = true;
            ColliderChanged(c);
        }
        btTransform pose = ColliderPose(c, c.ShapeCenter(), c.KeepsUpright());
        object.setWorldTransform(pose);
        object.setInterpolationWorldTransform(pose);
    } else {
        Rigidbody& b = *actor.body;
        btTransform pose = BodyPose(b);
        b.body_->setWorldTransform(pose);
        // A kinematic body keeps its old interpolation transform. Bullet takes its velocity from
        // the gap between the two at the next step, which lets it push what it runs into.
        if (!b.isKinematic_) {
            // A dynamic body whose transform was set is placed there, keeping its velocity.
            b.body_->setInterpolationWorldTransform(pose);
            b.body_->activate(true);
        }
    }
    // Needed because Bullet is told not to refresh the boxes of inactive objects; without this,
    // queries would look for a moved wall in its old place.
    bullet_->dynamics.updateSingleAabb(&object);
}

void PhysicsWorld::PlaceActor(PhysicsActor& actor, const Vec3& position) {
    btTransform pose = ToBt(math::kIdentity, position);
    actor.object->setWorldTransform(pose);
    actor.object->setInterpolationWorldTransform(pose);
    bullet_->dynamics.updateSingleAabb(actor.object);
    // Recording the version stops SyncActor from placing the actor a second time for the same
    // move.
    actor.syncedVersion = actor.transform->version();
}

void PhysicsWorld::ConnectJoints() {
    jointsDirty_ = false;
    auto ready = [this](const Rigidbody* b) {
        return b != nullptr && b->physics_ == this && b->body_ && b->actor_.inWorld;
    };
    for (Joint* j : joints_) {
        if (j->constraint_) continue;
        Rigidbody* own = j->GetComponent<Rigidbody>();
        Rigidbody* other = j->connectedBody();
        // A joint that cannot be made yet stays in joints_ without a constraint and is tried again
        // whenever the joints are marked dirty. A body joined to itself is skipped.
        if (!ready(own) || (other != nullptr && !ready(other)) || other == own) continue;
        Vec3 axis = math::NormalizedOrZero(j->axis_);
        if (axis == Vec3{0.0f}) axis = math::kRight;
        Vec3 second = math::ProjectOnPlane(j->SecondaryAxis(), axis);
        // A second axis parallel to the main one leaves nothing after projection, so up is tried,
        // then forward. A main axis along up ends with forward.
        if (glm::length(second) < 1e-4f) second = math::ProjectOnPlane(math::kUp, axis);
        if (glm::length(second) < 1e-4f) second = math::ProjectOnPlane(math::kForward, axis);
        second = glm::normalize(second);
        // The cross product completes a right-handed frame, which a quaternion needs. Axis (1, 0,
        // 0) with second (0, 1, 0) gives (0, 0, 1), and thus no rotation.
        Vec3 third = glm::cross(axis, second);
        Quat frameRotation = glm::quat_cast(glm::mat3(axis, second, third));
        Vec3 framePosition = j->anchor_ * own->transform().lossyScale();

        btTransform ownFrame = ToBt(frameRotation, framePosition);
        // The joint frame is taken into the world through the own body, then into the other body's
        // space, so both sides coincide at the start and nothing jerks. With no rotation, an own
        // body at x = 5, an anchor at 1 and another body at x = 8 give -2 on the other side.
        btTransform world = own->body_->getWorldTransform() * ownFrame;
        btTransform otherFrame =
            other != nullptr ? other->body_->getWorldTransform().inverse() * world : world;
        j->constraint_ =
            j->Build(*own->body_, other != nullptr ? other->body_.get() : nullptr, frameRotation,
                     framePosition, bullet::ToQuat(otherFrame.getRotation()),
                     ToVec3(otherFrame.getOrigin()));
        if (!j->constraint_) continue;
        // Bullet's flag asks whether to switch collisions between the two bodies off, hence the
        // negation.
        bullet_->dynamics.addConstraint(j->constraint_.get(), !j->enableCollision_);
        // The bodies actually used are kept, so RemoveBody finds the constraint even if the joint
        // has since been given another connected body.
        j->builtOwn_ = own;
        j->builtOther_ = other;
    }
}

void PhysicsWorld::Disconnect(Joint& j) {
    if (!j.constraint_) return;
    // The constraint leaves the dynamics world before it is freed, because the world holds a plain
    // pointer to it.
    bullet_->dynamics.removeConstraint(j.constraint_.get());
    j.constraint_.reset();
    j.builtOwn_ = nullptr;
    j.builtOther_ = nullptr;
}

void PhysicsWorld::WriteBackBodies() {
    // Parents first: writing a parent's pose moves its children's transforms along with it,
    // and each child's own pose is then written over that.
    std::vector<std::pair<int, Rigidbody*>> moved;
    for (Rigidbody* b : bodies_) {
        // Kinematic bodies follow their transforms rather than the other way round, and a sleeping
        // body has not moved.
        if (!b->body_ || b->isKinematic_ || !b->actor_.inWorld || !b->body_->isActive()) continue;
        // Depth counts the parents: 0 at the root, 2 for an object two levels down.
        int depth = 0;
        for (const Transform* t = b->transform().parent(); t != nullptr; t = t->parent())
            ++depth;
        moved.emplace_back(depth, b);
    }
    std::stable_sort(moved.begin(), moved.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : moved) {
        const btTransform& pose = b->body_->getWorldTransform();
        b->transform().SetPositionAndRotation(ToVec3(pose.getOrigin()),
                                              bullet::ToQuat(pose.getRotation()));
    }
    // The versions are read after all the poses are written, as one write can touch other bodies'
    // transforms. Without this, SyncActor would send Bullet's own poses back and wake the bodies.
    for (auto& [depth, b] : moved)
        b->actor_.syncedVersion = b->transform().version();
    if (moved.empty()) return;
    // What moved with the bodies (kinematic bodies and triggers below them) follows now, so
    // the next query need not look at every collider.
    if (syncedEpoch_ == epochBeforeStep_) {
        // Equal epochs mean that Bullet was in step with the transforms before the simulation ran,
        // so the only new moves are those just written. Once bodies and riders have followed, the
        // current epoch can count as synced.
        for (Rigidbody* b : bodies_)
            if (b->actor_.inWorld) SyncActor(b->actor_);
        for (PhysicsActor* rider : riders_)
            SyncActor(*rider);
        syncedEpoch_ = world_.transformEpoch();
    }
}

void PhysicsWorld::FixedStep(float step) {
    // A step of zero or less does nothing, not even a Sync.
    if (step <= 0.0f) return;
    Sync();
    for (Rigidbody* b : bodies_) {
        if (!b->body_ || b->isKinematic_ || !b->actor_.inWorld || !b->body_->isActive()) continue;
        btRigidBody& rb = *b->body_;
        // A drag of 0.5 over a step of 0.02 keeps 0.99 of the velocity. The lower bound of 0 makes
        // a very large drag stop the body instead of turning it round.
        rb.setLinearVelocity(rb.getLinearVelocity() * std::max(0.0f, 1.0f - b->drag_ * step));
        btVector3 w = rb.getAngularVelocity() * std::max(0.0f, 1.0f - b->angularDrag_ * step);
        // Scales the spin down without changing its axis: a length of 10 with a limit of 7 is
        // multiplied by 0.7.
        if (w.length() > b->maxAngularVelocity_) w *= b->maxAngularVelocity_ / w.length();
        rb.setAngularVelocity(w);
    }
    epochBeforeStep_ = world_.transformEpoch();
    // Zero substeps make Bullet advance by exactly this step in one go, without saving up or
    // interpolating time.
    bullet_->dynamics.stepSimulation(step, 0, step);
    for (Rigidbody* b : bodies_) {
        if (!b->body_ || b->isKinematic_ || !b->actor_.inWorld) continue;
        btVector3 w = b->body_->getAngularVelocity();
        // Limited again because contacts and joints may have added spin during the step.
        if (w.length() > b->maxAngularVelocity_)
            b->body_->setAngularVelocity(w * (b->maxAngularVelocity_ / w.length()));
    }
    WriteBackBodies();
    // Comes last so that handlers see the transforms of the finished step.
    contacts_->Update(bullet_->dispatcher);
}

// --- queries ---

namespace {

int PartOf(const btCollisionWorld::LocalShapeInfo* info) {
    // Bullet reports the child of a compound, or the triangle of a mesh, as the triangle index.
    return info != nullptr ? info->m_triangleIndex : -1;
}

const PhysicsActor* ActorOf(const btCollisionObject* object) {
    return object != nullptr ? static_cast<const PhysicsActor*>(object->getUserPointer()) : nullptr;
}

// Found hits of one cast, before they are turned into RaycastHits.
struct Found {
    Collider* collider;
    // The share of the way along the cast, 0 at the start and 1 at the end.
    float fraction;
    Vec3 point;
    Vec3 normal;
    // The triangle index for a collider standing alone, -1 for a part of a body.
    int triangle;
};

}  // namespace

// A ray through Bullet that applies the query's mask and trigger rule per collider, skips
// colliders the ray starts inside, and keeps the closest hit or all of them.
class RayQuery : public btCollisionWorld::RayResultCallback {
public:
    RayQuery(const PhysicsWorld& physics, const Vec3& from, const Vec3& to, LayerMask mask,
             QueryTriggers triggers, bool all)
        : physics_(physics), from_(from), to_(to), mask_(mask), triggers_(triggers), all_(all) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsActor* actor = ActorOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (actor == nullptr) return false;
        // A body passes for now, since its parts can differ in layer; addSingleResult tests the
        // part that was hit.
        return actor->collider == nullptr ||
               physics_.PassesQuery(*actor->collider, mask_, triggers_);
    }

    // Returning the fraction unchanged drops the hit and lets the ray go on as if nothing were
    // there.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const PhysicsActor* actor = ActorOf(r.m_collisionObject);
        int part = PartOf(r.m_localShapeInfo);
        Collider* c = physics_.ColliderAt(*actor, actor->body != nullptr ? part : -1);
        if (c == nullptr || !physics_.PassesQuery(*c, mask_, triggers_) ||
            r.m_hitFraction <= 0.0f || c->ContainsPoint(from_))
            return m_closestHitFraction;
        btVector3 normal = normalInWorld ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() *
                                               r.m_hitNormalLocal;
        Vec3 point = from_ + (to_ - from_) * r.m_hitFraction;
        found.push_back(Found{c, r.m_hitFraction, point, math::NormalizedOrZero(ToVec3(normal)),
                              actor->collider != nullptr ? part : -1});
        // Shortening the ray makes Bullet skip whatever lies further off. When all hits are wanted
        // it keeps its full length.
        if (!all_) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
        }
        return m_closestHitFraction;
    }

    std::vector<Found> found;

private:
    const PhysicsWorld& physics_;
    Vec3 from_, to_;
    LayerMask mask_;
    QueryTriggers triggers_;
    bool all_;
};

// A swept sphere (or a character's capsule) with the same rules as RayQuery. For a character
// it applies the character's layer row and IgnoreCollision pairs instead of a mask.
class SweepQuery : public btCollisionWorld::ConvexResultCallback {
public:
    SweepQuery(const PhysicsWorld& physics, const Vec3& from, const Vec3& to, LayerMask mask,
               QueryTriggers triggers, const PhysicsActor* self)
        : physics_(physics),
          from_(from),
          direction_(to - from),
          mask_(mask),
          triggers_(triggers),
          self_(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsActor* actor = ActorOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (actor == nullptr || actor == self_) return false;
        // Only a character's sweep has a self, so sphere casts never look at the ignored pairs.
        if (self_ != nullptr && !physics_.ignoredPairs_.empty() &&
            physics_.IgnoredPair(*self_, *actor))
            return false;
        return actor->collider == nullptr ||
               physics_.PassesQuery(*actor->collider, mask_, triggers_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const PhysicsActor* actor = ActorOf(r.m_hitCollisionObject);
        int part = PartOf(r.m_localShapeInfo);
        Collider* c = physics_.ColliderAt(*actor, actor->body != nullptr ? part : -1);
        if (c == nullptr || !physics_.PassesQuery(*c, mask_, triggers_))
            return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        // Moving along (0, -1, 0) onto a floor with normal (0, 1, 0) gives a dot product of -1, so
        // the floor can stop the shape.
        Vec3 normal = math::NormalizedOrZero(ToVec3(n));
        // What the shape is leaving never stops it. A cast is not stopped by what it overlaps
        // at its start either; a character is, by what it touches and moves into.
        if (glm::dot(normal, direction_) >= 0.0f ||
            (self_ == nullptr && (r.m_hitFraction <= 0.0f || c->ContainsPoint(from_))))
            return m_closestHitFraction;
        best = Found{c, r.m_hitFraction, ToVec3(r.m_hitPointLocal), normal,
                     actor->collider != nullptr ? part : -1};
        hit = true;
        // From here on Bullet reports only nearer hits, so the last one accepted is the closest.
        m_closestHitFraction = r.m_hitFraction;
        return m_closestHitFraction;
    }

    bool hit = false;
    Found best{};

private:
    const PhysicsWorld& physics_;
    Vec3 from_, direction_;
    LayerMask mask_;
    QueryTriggers triggers_;
    const PhysicsActor* self_;
};

void PhysicsWorld::FillHit(RaycastHit& hit, Collider& c, const Vec3& point, const Vec3& normal,
                           float distance, int triangle) const {
    hit.hit = true;
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = &c;
    hit.rigidbody = c.attachedRigidbody();
    // A hit on a part of a body reports the body's transform, not the part's.
    hit.transform = hit.rigidbody != nullptr ? &hit.rigidbody->transform() : &c.transform();
    auto* mesh = dynamic_cast<MeshCollider*>(&c);
    if (mesh == nullptr || !mesh->mesh() || triangle < 0 ||
        triangle >= mesh->mesh()->triangleCount())
        return;
    const CollisionMesh& m = *mesh->mesh();
    std::uint32_t i0 = m.indices[3 * triangle], i1 = m.indices[3 * triangle + 1],
                  i2 = m.indices[3 * triangle + 2];
    const Transform& t = c.transform();
    // The corners are taken into the world because the hit point is given there.
    Vec3 a = t.TransformPoint(m.vertices[i0]), b = t.TransformPoint(m.vertices[i1]),
         d = t.TransformPoint(m.vertices[i2]);
    // Barycentric weights of the point on the triangle (a, b, d).
    Vec3 e0 = b - a, e1 = d - a, ep = point - a;
    // Solves ep = v * e0 + w * e1 from its dot products with both edges. At corner b, ep equals
    // e0, which gives v = 1 and w = 0, so the weights are (0, 1, 0).
    float d00 = glm::dot(e0, e0), d01 = glm::dot(e0, e1), d11 = glm::dot(e1, e1);
    float d20 = glm::dot(ep, e0), d21 = glm::dot(ep, e1);
    float denominator = d00 * d11 - d01 * d01;
    // A triangle with hardly any area has no usable weights; the hit then stays without triangle
    // data.
    if (std::abs(denominator) < 1e-12f) return;
    float v = (d11 * d20 - d01 * d21) / denominator;
    float w = (d00 * d21 - d01 * d20) / denominator;
    hit.triangleIndex = triangle;
    hit.barycentricCoordinate = Vec3(1.0f - v - w, v, w);
    if (!m.uvs.empty())
        hit.textureCoord = m.uvs[i0] * (1.0f - v - w) + m.uvs[i1] * v + m.uvs[i2] * w;
}

namespace {

// The cast's end point, or false when the inputs make no cast.
bool CastEnd(const Vec3& origin, const Vec3& direction, float& maxDistance, Vec3& end) {
    // An infinite distance is allowed and cut to the maximum below; a NaN is not.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) return false;
    float length = glm::length(direction);
    if (length < math::kEpsilon || maxDistance <= 0.0f) return false;
    // Changed in the caller's variable as well, because callers multiply hit fractions by it to
    // get distances.
    maxDistance = std::min(maxDistance, PhysicsWorld::kMaxQueryDistance);
    end = origin + direction / length * maxDistance;
    return true;
}

}  // namespace

RaycastHit PhysicsWorld::CastRay(const Vec3& from, const Vec3& to, LayerMask mask,
                                 QueryTriggers triggers) {
    RaycastHit hit;
    Sync();
    RayQuery query(*this, from, to, mask, triggers, false);
    bullet_->dynamics.rayTest(ToBt(from), ToBt(to), query);
    if (query.found.empty()) return hit;
    // Bullet does not visit objects in order of distance, so the nearest hit has to be picked from
    // the list.
    const Found& best =
        *std::min_element(query.found.begin(), query.found.end(),
                          [](const Found& a, const Found& b) { return a.fraction < b.fraction; });
    FillHit(hit, *best.collider, best.point, best.normal, best.fraction * glm::length(to - from),
            best.triangle);
    return hit;
}

RaycastHit PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                 LayerMask mask, QueryTriggers triggers) {
    Vec3 end;
    if (!CastEnd(origin, direction, maxDistance, end)) return {};
    return CastRay(origin, end, mask, triggers);
}

RaycastHit PhysicsWorld::Linecast(const Vec3& start, const Vec3& end, LayerMask mask,
                                  QueryTriggers triggers) {
    if (!Finite(start) || !Finite(end) || glm::length(end - start) < math::kEpsilon) return {};
    return CastRay(start, end, mask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, LayerMask mask,
                                                 QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    Vec3 end;
    if (!CastEnd(origin, direction, maxDistance, end)) return hits;
    Sync();
    RayQuery query(*this, origin, end, mask, triggers, true);
    bullet_->dynamics.rayTest(ToBt(origin), ToBt(end), query);
    // Hits at equal distance are put in order of collider id, which makes the result the same on
    // every run.
    std::stable_sort(query.found.begin(), query.found.end(), [](const Found& a, const Found& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction
                                        : a.collider->id_ < b.collider->id_;
    });
    for (const Found& f : query.found) {
        RaycastHit& hit = hits.emplace_back();
        // A fraction of 0.25 on a cast of 40 gives a distance of 10.
        FillHit(hit, *f.collider, f.point, f.normal, f.fraction * maxDistance, f.triangle);
    }
    return hits;
}

RaycastHit PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                    float maxDistance, LayerMask mask, QueryTriggers triggers) {
    // Written as a negation so that a NaN radius falls back to a ray too, along with zero and
    // negative ones.
    if (!(radius > 0.0f)) return Raycast(origin, direction, maxDistance, mask, triggers);
    Vec3 end;
    if (!CastEnd(origin, direction, maxDistance, end)) return {};
    Sync();
    btSphereShape sphere(radius);
    SweepQuery query(*this, origin, end, mask, triggers, nullptr);
    bullet_->dynamics.convexSweepTest(&sphere, ToBt(math::kIdentity, origin),
                                      ToBt(math::kIdentity, end), query);
    RaycastHit hit;
    // The distance is how far the sphere's centre travels before it touches, not how far away the
    // touched point is.
    if (query.hit)
        FillHit(hit, *query.best.collider, query.best.point, query.best.normal,
                query.best.fraction * maxDistance, query.best.triangle);
    return hit;
}

PhysicsWorld::ShapeHit PhysicsWorld::SweepCollider(Collider& self, const Vec3& from,
                                                   const Vec3& to) {
    ShapeHit result;
    auto* shape = dynamic_cast<btConvexShape*>(self.shape_.get());
    // Reports no hit for a shape that is not convex, a collider outside Bullet or a move shorter
    // than 1e-6.
    if (shape == nullptr || !self.actor_.inWorld || glm::length(to - from) < 1e-6f) return result;
    SweepQuery query(*this, from, to, LayerCollisionMask(self.layer()), QueryTriggers::Ignore,
                     &self.actor_);
    bullet_->dynamics.convexSweepTest(shape, ToBt(math::kIdentity, from), ToBt(math::kIdentity, to),
                                      query);
    if (!query.hit) return result;
    result.hit = true;
    result.fraction = query.best.fraction;
    result.point = query.best.point;
    result.normal = query.best.normal;
    result.collider = query.best.collider;
    return result;
}

namespace {

// Gathers the colliders a test object touches, under the query's rules.
class OverlapQuery : public btCollisionWorld::ContactResultCallback {
public:
    OverlapQuery(const btCollisionObject& self, const PhysicsActor* selfActor)
        : self_(self), selfActor_(selfActor) {}

    // All three functions must be set before the test runs, since calling an empty std::function
    // throws.
    std::function<bool(const PhysicsActor&)> accept;
    std::function<void(Collider&, const btManifoldPoint&, bool selfIsA)> found;
    std::function<Collider*(const PhysicsActor&, int)> resolve;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsActor* actor = ActorOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return actor != nullptr && actor != selfActor_ && accept(*actor);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int,
                             int indexA, const btCollisionObjectWrapper* b, int,
                             int indexB) override {
        // Bullet may put the tested object on either side, so the other one has to be worked out
        // for each point.
        bool selfIsA = a->getCollisionObject() == &self_;
        const btCollisionObjectWrapper* other = selfIsA ? b : a;
        const PhysicsActor* actor = ActorOf(other->getCollisionObject());
        // A positive distance is a gap, so near misses do not count as touching.
        if (actor == nullptr || point.getDistance() > 0.0f) return 0.0f;
        Collider* c = resolve(*actor, actor->body != nullptr ? (selfIsA ? indexB : indexA) : -1);
        if (c != nullptr) found(*c, point, selfIsA);
        return 0.0f;
    }

private:
    const btCollisionObject& self_;
    const PhysicsActor* selfActor_;
};

}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) {
    std::vector<Collider*> out;
    if (!Finite(center) || !(radius > 0.0f)) return out;
    Sync();
    btSphereShape sphere(radius);
    // The probe is never added to the world; contactTest only compares it with what is there.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBt(math::kIdentity, center));
    OverlapQuery query(probe, nullptr);
    query.accept = [&](const PhysicsActor& a) {
        return a.collider == nullptr || PassesQuery(*a.collider, mask, triggers);
    };
    query.resolve = [this](const PhysicsActor& a, int part) { return ColliderAt(a, part); };
    query.found = [&](Collider& c, const btManifoldPoint&, bool) {
        // Two shapes can touch at several points, so a collider already listed is not added again.
        if (PassesQuery(c, mask, triggers) && std::find(out.begin(), out.end(), &c) == out.end())
            out.push_back(&c);
    };
    bullet_->dynamics.contactTest(&probe, query);
    std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->id_ < b->id_; });
    return out;
}

// Adds up one push per contact point, so several points on one surface each add their share. The
// caller gets the sum and nothing is moved here.
Vec3 PhysicsWorld::Penetration(Collider& self) {
    Vec3 push{0.0f};
    if (!self.actor_.inWorld) return push;
    LayerMask mask = LayerCollisionMask(self.layer());
    OverlapQuery query(*self.actor_.object, &self.actor_);
    query.accept = [&](const PhysicsActor& a) {
        if (!ignoredPairs_.empty() && IgnoredPair(self.actor_, a)) return false;
        return a.collider == nullptr || PassesQuery(*a.collider, mask, QueryTriggers::Ignore);
    };
    query.resolve = [this](const PhysicsActor& a, int part) { return ColliderAt(a, part); };
    query.found = [&](Collider& c, const btManifoldPoint& point, bool selfIsA) {
        if (!PassesQuery(c, mask, QueryTriggers::Ignore)) return;
        // The normal points from b towards a; push self out along it by the depth.
        Vec3 normal = ToVec3(point.m_normalWorldOnB) * (selfIsA ? 1.0f : -1.0f);
        // The distance is negative when shapes overlap: -0.05 with a normal of (0, 1, 0) pushes up
        // by 0.05.
        push += normal * -point.getDistance();
    };
    bullet_->dynamics.contactTest(self.actor_.object, query);
    return push;
}

}  // namespace engine
