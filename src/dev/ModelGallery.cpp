/*
 * Builds three viewing scenes from the game's content: the enemy types in a row by day or by
 * night, and the guns laid out on a floor. Register ties each scene index to a builder that holds
 * on to the content. The builders first call Sun and Floor for light and ground, and then make one
 * object per entry in the content tables, so a new enemy type shows up without a change here.
 */
#include "dev/ModelGallery.h"

#include <cmath>

#include "data/ContentSet.h"
#include "platform/engine/World.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/PartModel.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/shooter/Effects.h"
#include "platform/shooter/EnemyBuilder.h"
#include "platform/shooter/Layers.h"
#include "platform/shooter/ObjectPool.h"
#include "platform/shooter/PlayerBuilder.h"

namespace dev {

namespace {

using engine::Vec3;
using engine::Vec4;

// The slab's top is at y = 0, where the soldiers stand. It reaches from z = -10 to z = 30, which
// takes in the player at z = -2 behind the gallery camera.
void Floor(engine::World& world, const Vec4& colour) {
    engine::GameObject* ground = world.CreateObject("Ground");
    ground->SetLayer(shooter::layers::kWorld);
    ground->transform().SetPosition(Vec3{0.0f, -0.5f, 10.0f});
    ground->transform().SetLocalScale(Vec3{40.0f, 1.0f, 40.0f});
    ground->AddComponent<engine::BoxCollider>();
    auto* r = ground->AddComponent<engine::MeshRenderer>();
    r->SetShape(engine::PrimitiveShape::Box);
    r->material().SetColor(colour);
}

// Sets the ambient light and the sky along with the directional light, so that one flag switches
// the whole mood and the three cannot disagree.
void Sun(engine::World& world, bool night) {
    engine::GameObject* sun = world.CreateObject("Sun");
    sun->transform().SetRotation(engine::math::Euler(night ? 35.0f : 50.0f, 25.0f, 0.0f));
    auto* light = sun->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    light->intensity = night ? 0.4f : 1.0f;
    light->color = night ? Vec4{0.6f, 0.68f, 0.9f, 1.0f} : Vec4{1.0f, 0.96f, 0.88f, 1.0f};
    engine::RenderSettings& settings = engine::RenderSystem::Of(world).settings();
    settings.ambientLight = night ? Vec4{0.1f, 0.11f, 0.16f, 1.0f} : Vec4{0.3f, 0.32f, 0.36f, 1.0f};
    settings.skybox =
        night
            ? engine::Material::Sky("night", Vec4{0.02f, 0.03f, 0.08f, 1.0f},
                                    Vec4{0.1f, 0.12f, 0.2f, 1.0f}, Vec4{0.04f, 0.04f, 0.05f, 1.0f},
                                    Vec4{0.75f, 0.8f, 0.95f, 1.0f}, 0.6f)
            : engine::Material::Sky("day", Vec4{0.25f, 0.47f, 0.78f, 1.0f},
                                    Vec4{0.78f, 0.84f, 0.9f, 1.0f}, Vec4{0.36f, 0.34f, 0.3f, 1.0f},
                                    Vec4{1.0f, 0.95f, 0.82f, 1.0f});
}

// Day and night differ only in the light and the floor's colour; the line-up, the player and the
// camera are the same, so the two scenes can be compared directly.
void BuildSoldiers(engine::World& world, const data::ContentSet& content, bool night) {
    engine::World::BuildScope scope(world);
    Sun(world, night);
    Floor(world, night ? Vec4{0.12f, 0.12f, 0.14f, 1.0f} : Vec4{0.5f, 0.47f, 0.4f, 1.0f});
    engine::GameObject* fx = world.CreateObject("Effects");
    fx->AddComponent<shooter::ObjectPool>();
    fx->AddComponent<shooter::Effects>();
    // A player who takes no harm, for them to see and aim at, off to the right so that the
    // gallery's camera sees them three-quarter on, guns and all.
    const Vec3 playerAt{6.0f, 0.0f, -2.0f};
    shooter::PlayerSpec player;
    player.position = playerAt;
    player.yaw = -60.0f;
    // So large that the enemies' fire does not end the viewing.
    player.hitPoints = 1e9f;
    player.hud = false;
    shooter::BuildPlayer(world, player);
    engine::GameObject* cam = world.CreateObject("Gallery Camera");
    cam->transform().SetPositionAndRotation(Vec3{0.0f, 1.5f, 0.0f},
                                            engine::math::Euler(4.0f, 0.0f, 0.0f));
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 50.0f;
    camera->depth = 10.0f;  // over the player's own views
    const auto& types = content.enemyTypes().types();
    const float spacing = 1.3f;
    for (std::size_t i = 0; i < types.size(); ++i) {
        shooter::EnemySpec spec;
        spec.type = types[i];
        // Centres the row on x = 0. With five types the offsets are (i - 2) * 1.3, from -2.6 to
        // 2.6. An empty table never enters the loop, so size() - 1 is not worked out for zero.
        spec.position = Vec3{(float(i) - float(types.size() - 1) * 0.5f) * spacing, 0.0f, 4.5f};
        const Vec3 to = playerAt - spec.position;
        // Yaw is measured from +z towards +x, which is why x comes first in atan2. A soldier at x
        // = 0 has the player 6 to the right and 6.5 nearer the camera, giving atan2(6, -6.5),
        // about 137 degrees.
        spec.yaw = std::atan2(to.x, to.z) * engine::math::kRad2Deg;
        shooter::BuildEnemy(world, spec);
    }
}

void BuildGuns(engine::World& world, const data::ContentSet& content) {
    engine::World::BuildScope scope(world);
    Sun(world, false);
    Floor(world, Vec4{0.3f, 0.3f, 0.32f, 1.0f});
    engine::GameObject* cam = world.CreateObject("Camera");
    // No player is built in this scene, so this camera carries the main camera's tag itself.
    cam->SetTag("MainCamera");
    cam->transform().SetPositionAndRotation(Vec3{0.0f, 1.7f, -0.9f},
                                            engine::math::Euler(42.0f, 0.0f, 0.0f));
    cam->AddComponent<engine::Camera>()->fieldOfView = 50.0f;
    // Five rifles on the left, five sniper rifles on the right, each turned to show its
    // right side, the muzzle away from the camera's left.
    int rifle = 0, sniper = 0;
    for (const data::WeaponSpec& w : content.weapons().weapons()) {
        // Skipped before a row is counted, so grenades and weapons without model parts leave no
        // gap in the columns.
        if (w.kind == data::WeaponKind::Grenade || w.model.empty()) continue;
        // Any kind that is not Sniper goes into the left column, and each column counts its own
        // rows.
        const bool long_ = w.kind == data::WeaponKind::Sniper;
        const int row = long_ ? sniper++ : rifle++;
        engine::GameObject* go = world.CreateObject(w.name);
        // Row 0 lies farthest from the camera at z = 0.4 + 0.42 * 4 = 2.08 and row 4 nearest at
        // 0.4. A sixth gun in a column would carry on towards the camera, at z = -0.02.
        go->transform().SetPositionAndRotation(
            Vec3{long_ ? 0.5f : -0.45f, 0.1f, 0.4f + 0.42f * float(4 - row)},
            engine::math::Euler(0.0f, 90.0f, 0.0f));
        // Mesh and material come out of the same build and are set together, as the parts' looks
        // belong to that mesh.
        engine::PartModel model = engine::PartModel::Build(w.name, w.model);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->SetMesh(model.mesh);
        r->SetSharedMaterial(model.material);
    }
}

}  // namespace

// Each lambda copies the shared pointer, so the content stays alive for as long as a builder does,
// even if the caller lets go of it. The pointer must not be null, as the builders dereference it.
void ModelGallery::Register(engine::World& world, std::shared_ptr<const data::ContentSet> content) {
    world.scenes().Register(kSoldiersByDay, "soldiers",
                            [content](engine::World& w) { BuildSoldiers(w, *content, false); });
    world.scenes().Register(kSoldiersByNight, "soldiers at night",
                            [content](engine::World& w) { BuildSoldiers(w, *content, true); });
    world.scenes().Register(kGuns, "guns", [content](engine::World& w) { BuildGuns(w, *content); });
}

}  // namespace dev
