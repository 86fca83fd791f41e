/*
 * Assembles one enemy from a spec: a root carrying movement, voice, behaviour and health, seven
 * body parts laid out by a constant table, and a gun with its muzzle. The parts are created in one
 * pass and joined in a second, because a joint needs the bodies at both of its ends. Components
 * are wired to each other by pointer as they are added, all inside one build scope, so the order
 * matters only where a later step uses an earlier object. The bodies start kinematic, and
 * EnemyHealth releases them at death.
 */
#include "platform/shooter/EnemyBuilder.h"

#include "platform/engine/World.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/GeneratedSounds.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/shooter/BodyRemover.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/EnemyAttack.h"
#include "platform/shooter/EnemyHealth.h"
#include "platform/shooter/Layers.h"
#include "platform/shooter/MuzzleFlash.h"
#include "platform/shooter/NavAgent.h"
#include "platform/shooter/SoldierModel.h"

namespace shooter {

namespace {

// One row of the body table. Centres are relative to the root, since each part is its direct
// child; joinedTo decides only which bodies a joint links, not the object hierarchy.
struct PartPlan {
    const char* name;
    engine::Vec3 center;
    engine::Vec3 size;  // a sphere when only x is given (its diameter)
    float mass;
    const char* joinedTo;  // the part it hangs from, or nullptr
    // Given in unscaled lengths: the chest's -0.23 is half its 0.46 height, so the joint sits on
    // its underside.
    engine::Vec3 anchor;   // the joint, in the part's own axes
};

// Heights from the feet of a 1.8-unit soldier.
constexpr PartPlan kParts[] = {
    {"Hips", {0.0f, 0.95f, 0.0f}, {0.36f, 0.25f, 0.24f}, 12.0f, nullptr, {}},
    {"Chest", {0.0f, 1.3f, 0.0f}, {0.44f, 0.46f, 0.3f}, 15.0f, "Hips", {0.0f, -0.23f, 0.0f}},
    {"NeckHead", {0.0f, 1.68f, 0.0f}, {0.26f, 0.0f, 0.0f}, 5.0f, "Chest", {0.0f, -0.13f, 0.0f}},
    {"LeftArm", {-0.31f, 1.27f, 0.0f}, {0.12f, 0.55f, 0.12f}, 4.0f, "Chest", {0.0f, 0.25f, 0.0f}},
    {"RightArm", {0.31f, 1.27f, 0.0f}, {0.12f, 0.55f, 0.12f}, 4.0f, "Chest", {0.0f, 0.25f, 0.0f}},
    {"LeftLeg", {-0.1f, 0.42f, 0.0f}, {0.15f, 0.82f, 0.16f}, 8.0f, "Hips", {0.0f, 0.4f, 0.0f}},
    {"RightLeg", {0.1f, 0.42f, 0.0f}, {0.15f, 0.82f, 0.16f}, 8.0f, "Hips", {0.0f, 0.4f, 0.0f}},
};
// The chest is 0.3 deep, so its front face lies 0.15 from the axis, 0.03 outside the capsule.
constexpr float kCapsuleRadius = 0.12f;  // inside the chest's depth, so shots meet the parts
// The head's centre is at 1.68 with a radius of 0.13, so it starts at 1.55, just clear of the
// capsule's top.
constexpr float kCapsuleHeight = 1.5f;   // below the head

}  // namespace

engine::GameObject* BuildEnemy(engine::World& world, const EnemySpec& spec,
                               engine::Transform* parent) {
    // Waking waits for the scope to end, so the fields filled in after each AddComponent are set
    // before an Awake can read them.
    engine::World::BuildScope scope(world);
    std::string name = spec.name.empty() ? "Enemy " + spec.type.name : spec.name;
    engine::GameObject* root = world.CreateObject(name, parent);
    root->SetTag("Enemy");
    root->SetLayer(layers::kEnemy);
    root->transform().SetPositionAndRotation(spec.position, engine::math::Euler(0, spec.yaw, 0));

    auto* cc = root->AddComponent<engine::CharacterController>();
    cc->SetRadius(kCapsuleRadius);
    cc->SetHeight(kCapsuleHeight);
    // Half the height, 0.75, puts the capsule's bottom at the root's origin, which is the feet.
    cc->SetCenter(engine::Vec3{0.0f, kCapsuleHeight * 0.5f, 0.0f});
    cc->SetStepOffset(0.3f);
    auto* voice = root->AddComponent<engine::AudioSource>();
    voice->SetSpatialBlend(1.0f);
    auto* agent = root->AddComponent<NavAgent>();
    agent->speed = spec.type.walkSpeed;
    root->AddComponent<BodyRemover>();

    auto& physics = engine::PhysicsWorld::Of(world);
    auto* ai = root->AddComponent<EnemyAI>();
    ai->type = spec.type;
    ai->patrolPoints = spec.patrol;
    ai->coverPoints = spec.cover;
    ai->vocalFx = voice;
    ai->agent = agent;
    auto* health = root->AddComponent<EnemyHealth>();
    health->hitPoints = spec.hitPoints;
    health->maximumHitPoints = spec.hitPoints;

    // The plan pointers refer to the constant table, so they stay valid however the vector grows.
    std::vector<std::pair<const PartPlan*, engine::Rigidbody*>> bodies;
    for (const PartPlan& plan : kParts) {
        engine::GameObject* part = world.CreateObject(plan.name, &root->transform());
        part->SetLayer(layers::kEnemy);
        part->transform().SetLocalPosition(plan.center);
        engine::Collider* collider = nullptr;
        // An exact comparison is enough here: the zero comes straight from the table, not from
        // arithmetic.
        if (plan.size.y == 0.0f) {
            auto* sphere = part->AddComponent<engine::SphereCollider>();
            collider = sphere;
            // The single value fills all three axes, so the sphere stays round and no scale is
            // zero when the anchor is divided by it below. A scale of 0.26 with the radius of 0.5
            // gives 0.13.
            part->transform().SetLocalScale(engine::Vec3{plan.size.x});
            sphere->SetRadius(0.5f);  // in the scaled object's axes
        } else {
            auto* box = part->AddComponent<engine::BoxCollider>();
            collider = box;
            part->transform().SetLocalScale(plan.size);
        }
        auto* body = part->AddComponent<engine::Rigidbody>();
        body->SetMass(plan.mass);
        // While he lives the parts follow the root instead of falling; EnemyHealth::Ragdoll turns
        // this off.
        body->SetIsKinematic(true);
        // The capsule overlaps the parts, so without this exemption his own body could get in the
        // way of his walking.
        physics.IgnoreCollision(*cc, *collider);
        ai->AIcolliders.emplace_back(collider);
        bodies.emplace_back(&plan, body);
    }
    for (auto& [plan, body] : bodies) {
        if (plan->joinedTo == nullptr) continue;
        for (auto& [other, otherBody] : bodies) {
            // Compares the text, not the pointers, as equal literals need not share an address. A
            // joinedTo that matches no part would leave the body without a joint.
            if (std::string_view(other->name) != plan->joinedTo) continue;
            auto* joint = body->gameObject().AddComponent<engine::ConeTwistJoint>();
            joint->SetConnectedBody(otherBody);
            // The part is scaled to its size: the anchor is in unit-box axes.
            engine::Vec3 scale = body->transform().localScale();
            // For the chest -0.23 / 0.46 gives -0.5, the bottom face of a unit box; for an arm
            // 0.25 / 0.55 gives about 0.45, just under its top.
            joint->SetAnchor(plan->anchor / scale);
            joint->SetAxis(engine::math::kUp);
            joint->SetLimits(40.0f, 40.0f, 30.0f);
        }
    }

    engine::GameObject* gun = world.CreateObject("Gun", &root->transform());
    gun->transform().SetLocalPosition(engine::Vec3{0.18f, 1.3f, 0.35f});
    engine::GameObject* muzzle = world.CreateObject("Muzzle", &gun->transform());
    // With the gun's own offset this puts the muzzle 0.67 in front of the root and 1.3 above the
    // feet.
    muzzle->transform().SetLocalPosition(engine::Vec3{0.0f, 0.0f, 0.32f});
    // Larger than life: at a hundred metres a real flash would be a pixel or two.
    engine::MeshRenderer* flash =
        MuzzleFlash::Dress(*muzzle, engine::Vec4{1.0f, 0.8f, 0.4f, 0.9f}, 0.32f);
    muzzle->GetComponent<MuzzleFlash>()->smokeSize = 0.12f;
    auto* gunSound = gun->AddComponent<engine::AudioSource>();
    gunSound->SetSpatialBlend(1.0f);
    auto* attack = gun->AddComponent<EnemyAttack>();
    attack->muzzle = muzzle;
    attack->muzzleFlash = flash;
    attack->fireSound = engine::GeneratedSounds::Create(spec.type.fireSound);
    // A type whose sound name yields nothing still gets an audible shot.
    if (!attack->fireSound) attack->fireSound = engine::GeneratedSounds::RifleShot();
    attack->damage = spec.type.damagePerShot;
    attack->accuracy = spec.type.accuracy;
    ai->attack = attack;
    SoldierModel::Dress(world, *root, spec.type);
    return root;
}

}  // namespace shooter
