/*
 * Builds a playable shooting yard in code: ground and walls, props, enemies, a player and two
 * guns. Block makes the solid boxes and Type fills in an enemy's numbers, while BuildDemoYard
 * places everything in a single pass. Several positions depend on one another only through
 * matching numbers, such as the cover points behind the crates and the sniper on top of the tower,
 * so moving one means moving its partner. The guns hang from the player's weapon manager, so the
 * player is built before them, and the pickup names the second gun by its index.
 */
#include "dev/DemoYard.h"

#include "dev/YardGun.h"
#include "platform/engine/World.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/shooter/Breakable.h"
#include "platform/shooter/Effects.h"
#include "platform/shooter/EnemySpawner.h"
#include "platform/shooter/ExplosiveBarrel.h"
#include "platform/shooter/Layers.h"
#include "platform/shooter/Mine.h"
#include "platform/shooter/ObjectPool.h"
#include "platform/shooter/PlayerBuilder.h"
#include "platform/shooter/WeaponManager.h"
#include "platform/shooter/WeaponPickup.h"

namespace dev {

namespace {

// The size goes into the object's scale, so the collider and the drawn box are stretched together
// and stay in step. The position is the centre, not the base: a box that stands on the ground
// needs a y of half its height.
engine::GameObject* Block(engine::World& w, const char* name, engine::Vec3 center,
                          engine::Vec3 size, engine::Vec4 color,
                          int layer = shooter::layers::kWorld) {
    engine::GameObject* go = w.CreateObject(name);
    go->SetLayer(layer);
    go->transform().SetPosition(center);
    go->transform().SetLocalScale(size);
    go->AddComponent<engine::BoxCollider>();
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetShape(engine::PrimitiveShape::Box);
    r->material().SetColor(color);
    return go;
}

// Sets just the five values in which the yard's enemies differ. The other fields keep their
// defaults unless the caller changes them afterwards, as the sniper's view angle and the heavy's
// colour are.
shooter::EnemyType Type(const char* name, float range, float accuracy, float damage,
                        float interval) {
    shooter::EnemyType t;
    t.name = name;
    t.sightRange = range;
    t.accuracy = accuracy;
    t.damagePerShot = damage;
    t.fireInterval = interval;
    return t;
}

}  // namespace

void BuildDemoYard(engine::World& world) {
    // Lives until the function returns, so the whole yard is built within the one scope.
    engine::World::BuildScope scope(world);
    const engine::Vec4 sand{0.62f, 0.56f, 0.42f, 1.0f};
    const engine::Vec4 concrete{0.55f, 0.55f, 0.52f, 1.0f};
    const engine::Vec4 wood{0.5f, 0.36f, 0.2f, 1.0f};

    engine::GameObject* sun = world.CreateObject("Sun");
    sun->transform().SetRotation(engine::math::Euler(50.0f, -30.0f, 0.0f));
    auto* light = sun->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;

    engine::GameObject* fx = world.CreateObject("Effects");
    fx->AddComponent<shooter::ObjectPool>();
    fx->AddComponent<shooter::Effects>();

    // Centred at -0.5 with a height of 1, the slab has its top at y = 0, the level every other
    // height here is measured from. The outer walls are 4 high and centred at 2, so they stand
    // exactly on it.
    Block(world, "Ground", {0, -0.5f, 0}, {80, 1, 80}, sand);
    Block(world, "North wall", {0, 2, 40}, {80, 4, 1}, concrete);
    Block(world, "South wall", {0, 2, -40}, {80, 4, 1}, concrete);
    Block(world, "East wall", {40, 2, 0}, {1, 4, 80}, concrete);
    Block(world, "West wall", {-40, 2, 0}, {1, 4, 80}, concrete);
    Block(world, "Low wall", {0, 0.6f, 12}, {10, 1.2f, 0.5f}, concrete);
    // The top is at 2.5 + 5 / 2 = 5, which is the y the sniper below is given, at the same x and
    // z.
    Block(world, "Tower", {-18, 2.5f, 28}, {4, 5, 4}, concrete);
    // Crates stand at x = -12, -4, 4 and 12. The cover points further down repeat this formula.
    for (int i = 0; i < 4; ++i)
        Block(world, "Cover crate", {-12.0f + i * 8.0f, 0.6f, 20.0f}, {1.2f, 1.2f, 1.2f}, wood);
    Block(world, "Glass", {8, 1.2f, 6}, {2, 2.4f, 0.05f}, engine::Vec4{0.7f, 0.85f, 0.9f, 0.5f},
          shooter::layers::kBreakable)
        ->AddComponent<shooter::Breakable>();

    // Three barrels at x = 6, 7.1 and 8.2, each 0.8 wide, which leaves 0.3 between neighbours.
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* barrel = world.CreateObject("Barrel");
        barrel->SetLayer(shooter::layers::kProps);
        barrel->transform().SetPosition({6.0f + i * 1.1f, 0.6f, 22.0f});
        barrel->transform().SetLocalScale({0.8f, 1.2f, 0.8f});
        barrel->AddComponent<engine::CapsuleCollider>()->SetRadius(0.5f);
        auto* r = barrel->AddComponent<engine::MeshRenderer>();
        r->SetShape(engine::PrimitiveShape::Cylinder);
        r->material().SetColor(engine::Vec4{0.7f, 0.12f, 0.08f, 1.0f});
        barrel->AddComponent<shooter::ExplosiveBarrel>();
    }
    engine::GameObject* mine = world.CreateObject("Mine");
    mine->SetLayer(shooter::layers::kProps);
    mine->transform().SetPosition({-6.0f, 0.05f, 8.0f});
    mine->transform().SetLocalScale({0.4f, 0.1f, 0.4f});
    auto* trigger = mine->AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    mine->AddComponent<engine::MeshRenderer>()->SetShape(engine::PrimitiveShape::Cylinder);
    mine->AddComponent<shooter::Mine>();

    engine::GameObject* group = world.CreateObject("Enemies");
    auto* spawner = group->AddComponent<shooter::EnemySpawner>();
    std::vector<engine::Vec3> cover;
    // One point for each crate, at z = 21.5. A crate's far face is at 20.6, so the point lies 0.9
    // behind it as seen from the player's start at z = -20.
    for (int i = 0; i < 4; ++i)
        cover.push_back({-12.0f + i * 8.0f, 0.0f, 21.5f});
    shooter::EnemySpec post;
    post.type = Type("rifleman", 60, 0.3f, 8, 1.2f);
    post.position = {2, 0, 26};
    // Yaw 0 looks along +z, so 180 faces back down the yard towards the player.
    post.yaw = 180;
    post.cover = cover;
    spawner->enemies.push_back(post);
    // Copied from the post, so the patrol shares its type, yaw and cover points; a change to the
    // post above reaches both.
    shooter::EnemySpec patrol = post;
    patrol.position = {-10, 0, 30};
    // The route starts at the patrol's own position, so it is already on its path when it appears.
    patrol.patrol = {{-10, 0, 30}, {12, 0, 30}};
    spawner->enemies.push_back(patrol);
    // Gets no cover points, since they all lie on the ground and this enemy stands on the tower.
    shooter::EnemySpec sniper;
    sniper.type = Type("sniper", 150, 0.55f, 25, 3.5f);
    sniper.type.fieldOfView = 70;
    sniper.position = {-18, 5, 28};
    sniper.yaw = 160;
    spawner->enemies.push_back(sniper);
    shooter::EnemySpec heavy;
    // With a sight range of 45 the heavy begins just out of reach of the player, who starts about
    // 47.5 away; the rifleman at the post, with 60, is within range at about 46.
    heavy.type = Type("heavy", 45, 0.2f, 6, 0.35f);
    heavy.type.color = {0.25f, 0.25f, 0.28f, 1.0f};
    heavy.position = {18, 0, 24};
    heavy.yaw = 200;
    heavy.hitPoints = 250;
    heavy.cover = cover;
    spawner->enemies.push_back(heavy);

    shooter::PlayerSpec spec;
    spec.position = {0, 0, -20};
    engine::GameObject* player = shooter::BuildPlayer(world, spec);
    auto* manager = player->GetComponentInChildren<shooter::WeaponManager>(true);
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* gun = world.CreateObject(i == 0 ? "Yard Rifle" : "Yard Marksman");
        gun->transform().SetParent(&manager->transform(), false);
        // Set after parenting, so the offset is measured from the weapon manager and the gun moves
        // with it.
        gun->transform().SetLocalPosition({0.22f, -0.2f, 0.45f});
        // The box is a child of its own so that its stretch does not scale the gun object itself.
        engine::GameObject* model = world.CreateObject("Model", &gun->transform());
        model->transform().SetLocalScale({0.06f, 0.1f, i == 0 ? 0.6f : 0.9f});
        auto* r = model->AddComponent<engine::MeshRenderer>();
        r->SetShape(engine::PrimitiveShape::Box);
        r->material().SetColor(engine::Vec4{0.1f, 0.1f, 0.1f, 1.0f});
        auto* y = gun->AddComponent<YardGun>();
        if (i == 1) {
            y->damage = 150;
            // YardGun adds fireRate to the current time after a shot, so this is seconds between
            // shots and a larger value fires more slowly.
            y->fireRate = 1.2f;
            // Clip size and loaded rounds are set together so that the gun starts full.
            y->bulletsPerClip = y->bulletsLeft = 5;
            y->ammo = 30;
        }
        // The order of these calls matters: the marksman rifle goes in second, and the pickup
        // below finds it as index 1.
        manager->AddWeapon(*gun, i == 0);
    }
    // The marksman rifle lies by the low wall to be picked up.
    engine::GameObject* pickup = world.CreateObject("Rifle pickup");
    pickup->SetLayer(shooter::layers::kPickups);
    pickup->transform().SetPosition({3, 0.3f, 10});
    pickup->transform().SetLocalScale({0.15f, 0.15f, 1.0f});
    pickup->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    pickup->AddComponent<engine::MeshRenderer>()->SetShape(engine::PrimitiveShape::Box);
    pickup->AddComponent<shooter::WeaponPickup>()->weaponIndex = 1;
}

}  // namespace dev
