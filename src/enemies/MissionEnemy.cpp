/*
 * Turns a built soldier into a mission enemy. OutfitEnemy silences the kit's health, adds
 * CharacterDamage, puts a HitZone on each direct child that the outfit's table knows, and then
 * hangs a marker and an arrow over him. Those two are linked through his AI, where HitZone looks
 * them up on a head shot. The gun is handed over only as a builder function, so outfitting creates
 * no pickup.
 */
#include "enemies/MissionEnemy.h"

#include <memory>

#include "enemies/CharacterDamage.h"
#include "enemies/HeadShotTextControl.h"
#include "enemies/HitZone.h"
#include "platform/engine/World.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/EnemyHealth.h"
#include "platform/shooter/Layers.h"
#include "platform/shooter/WeaponPickup.h"

namespace enemies {

namespace {

constexpr float kMarkerHeight = 2.25f;
constexpr float kArrowHeight = 2.6f;

engine::GameObject* BuildArrow(engine::World& world, engine::Transform& enemy) {
    engine::GameObject* arrow = world.CreateObject("IndicationArrow", &enemy);
    arrow->transform().SetLocalPosition(engine::Vec3{0.0f, kArrowHeight, 0.0f});
    arrow->transform().SetLocalRotation(engine::math::Euler(0.0f, 45.0f, 45.0f));
    arrow->transform().SetLocalScale(engine::Vec3{0.2f});
    auto* renderer = arrow->AddComponent<engine::MeshRenderer>();
    renderer->SetShape(engine::PrimitiveShape::Box);
    // A new material for each arrow, so the colour set next cannot reach another enemy's arrow.
    renderer->SetSharedMaterial(
        std::make_shared<engine::Material>("indication arrow", engine::Shading::Unlit));
    renderer->material().SetColor(engine::Vec4{0.95f, 0.15f, 0.1f, 1.0f});
    return arrow;
}

}  // namespace

engine::GameObject* BuildGunPickup(engine::World& world) {
    engine::GameObject* gun = world.CreateObject("EnemyGun");
    gun->SetLayer(shooter::layers::kPickups);
    gun->transform().SetLocalScale(engine::Vec3{0.06f, 0.08f, 0.6f});
    auto* renderer = gun->AddComponent<engine::MeshRenderer>();
    renderer->SetShape(engine::PrimitiveShape::Box);
    renderer->material().SetColor(engine::Vec4{0.12f, 0.12f, 0.12f, 1.0f});
    // The two colliders have different jobs: the solid box lets the falling gun come to rest,
    // while the trigger sphere notices the player nearby without blocking him.
    gun->AddComponent<engine::BoxCollider>();
    auto* reach = gun->AddComponent<engine::SphereCollider>();
    reach->SetRadius(2.0f);  // in the slim gun's axes: about a step around it
    reach->SetIsTrigger(true);
    auto* body = gun->AddComponent<engine::Rigidbody>();
    body->SetMass(3.0f);
    auto* pickup = gun->AddComponent<shooter::WeaponPickup>();
    pickup->weaponIndex = 0;  // the rifle, first in the player's weapon list
    return gun;
}

void OutfitEnemy(engine::World& world, engine::GameObject& enemy, const EnemyOutfit& outfit) {
    auto* ai = enemy.GetComponent<shooter::EnemyAI>();
    if (ai == nullptr) {
        world.log().Error(enemy.name() + ": not a soldier; left as built");
        return;
    }
    // Held until the function returns, so it covers the components added below and the field
    // assignments that follow them.
    engine::World::BuildScope scope(world);
    // The game's damage replaces the kit's: one path takes hits and reports the kill.
    if (auto* health = enemy.GetComponent<shooter::EnemyHealth>()) {
        // Clearing the callback as well as disabling the component leaves no way for a second
        // death report to go out through it.
        health->onDeath = nullptr;
        health->SetEnabled(false);
    }
    auto* damage = enemy.AddComponent<CharacterDamage>();
    damage->BehaviourComponent = ai;
    damage->level_hitPoints = outfit.level_hitPoints;
    damage->sloMoDeathChance = outfit.zones.death().sloMoDeathChance;
    damage->removeBody = outfit.zones.death().removeBody;
    damage->bodyStayTime = outfit.zones.death().bodyStayTime;
    damage->gunStayTime = outfit.zones.death().gunStayTime;
    damage->dieSound = outfit.dieSound;
    // Without a child named "Gun", gunObj stays empty and CharacterDamage::dropsHeldGun answers
    // false.
    if (engine::Transform* gun = enemy.transform().Find("Gun")) damage->gunObj = &gun->gameObject();
    damage->gunItem = [](engine::World& w) { return BuildGunPickup(w); };

    // Only direct children are visited, and a child the table does not list is left without a
    // zone; a part nested deeper would get none either.
    for (engine::Transform* child : enemy.transform().children()) {
        engine::GameObject& part = child->gameObject();
        const data::HitZoneTable::Zone* plan = outfit.zones.Find(part.name());
        if (plan == nullptr) continue;
        auto* zone = part.AddComponent<HitZone>();
        zone->enemy = ai;
        zone->damageMultiplier = plan->damageMultiplier;
        zone->zoneForce = plan->force;
        // Null when the part has no rigid body. HitZone passes it on as it is, and null is also
        // the default for that argument of CharacterDamage::ApplyDamage.
        zone->zoneBody = part.GetComponent<engine::Rigidbody>();
        zone->sloMoChance = plan->sloMoChance;
        zone->sloMoTime = plan->sloMoTime;
        // HitZone has no head-shot flag and tests headShotSound instead. An outfit with an empty
        // headShotSound therefore turns off the whole announcement, including the stored count,
        // and not just the sound.
        if (plan->headShot) {
            zone->headShotSound = outfit.headShotSound;
            zone->headShotVoice = outfit.headShotVoice;
        }
    }
    // Marker and arrow become children of the enemy, so they are built after the loop, when the
    // child list is no longer being walked.
    ai->headShotMarker = HeadShotTextControl::Build(world, enemy.transform(), kMarkerHeight);
    ai->indicationArrow = BuildArrow(world, enemy.transform());
}

}  // namespace enemies
