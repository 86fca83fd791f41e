#include "scenes/SceneryBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/GeneratedSounds.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/shooter/Layers.h"
#include "props/ActivateControl.h"
#include "props/CirclingFlight.h"
#include "props/CursorLockHide.h"
#include "props/DeActivateObject.h"
#include "props/HeliSoundControl.h"
#include "props/RandomRotate.h"
#include "props/Rotate.h"
#include "props/TargetFrame.h"
#include "props/rotation.h"
#include "scenes/GameScenes.h"

namespace scenes {

namespace {

using engine::GameObject;
using engine::PrimitiveShape;
using engine::Vec3;
using engine::Vec4;

std::shared_ptr<engine::Material> Look(const char* name, Vec4 colour,
                                       engine::Shading shading = engine::Shading::Lit) {
    auto material = std::make_shared<engine::Material>(name, shading);
    material->SetColor(colour);
    return material;
}

// A visible part without a collider: the scenery here is out of reach or passes through.
GameObject* Part(engine::World& world, const char* name, engine::Transform* parent,
                 PrimitiveShape shape, Vec3 position, Vec3 scale,
                 const std::shared_ptr<engine::Material>& material, Vec3 euler = Vec3{0.0f}) {
    GameObject* part = world.CreateObject(name, parent);
    part->transform().SetLocalPositionAndRotation(position, engine::math::Euler(euler));
    part->transform().SetLocalScale(scale);
    auto* renderer = part->AddComponent<engine::MeshRenderer>();
    renderer->SetShape(shape);
    renderer->SetSharedMaterial(material);
    return part;
}

// A rotor: a hub whose forward axis is the shaft, with two crossed blades across it, turned
// a fixed number of degrees a frame.
void Rotor(engine::World& world, const char* name, engine::Transform& body, Vec3 at, Vec3 shaft,
           float span, float chord, int speed, const std::shared_ptr<engine::Material>& blade) {
    GameObject* hub = world.CreateObject(name, &body);
    hub->transform().SetLocalPosition(at);
    hub->transform().SetLocalRotation(engine::math::LookRotation(
        shaft, std::fabs(shaft.y) > 0.9f ? engine::math::kForward : engine::math::kUp));
    hub->AddComponent<props::Rotate>()->speed = speed;
    Part(world, "blade", &hub->transform(), PrimitiveShape::Box, Vec3{0.0f},
         Vec3{span, chord, 0.06f}, blade);
    Part(world, "blade", &hub->transform(), PrimitiveShape::Box, Vec3{0.0f},
         Vec3{chord, span, 0.06f}, blade);
}

struct MissionSpot {
    Vec3 enemies{0.0f};   // the middle of the mission's enemy posts
    float spread = 0.0f;  // how far the farthest post is from it, across the ground
    float top = 0.0f;     // the highest post
    Vec3 firstEnemy{0.0f};
};

MissionSpot SpotOf(const SceneData& data, int mission) {
    MissionSpot spot;
    const data::Mission* m = data.content.missions().Find(mission);
    if (m == nullptr) return spot;
    const data::AreaMap& area = data.content.maps().Area(m->scene.area);
    std::vector<Vec3> posts;
    for (const data::EnemySpawn& enemy : m->enemies)
        if (const data::EnemyPost* post = area.FindPost(enemy.post))
            posts.push_back(post->position);
    if (posts.empty()) return spot;
    for (const Vec3& p : posts)
        spot.enemies += p / static_cast<float>(posts.size());
    for (const Vec3& p : posts) {
        spot.spread = std::max(spot.spread,
                               glm::length(Vec3{p.x - spot.enemies.x, 0.0f, p.z - spot.enemies.z}));
        spot.top = std::max(spot.top, p.y);
    }
    spot.firstEnemy = posts.front();
    return spot;
}

// An olive transport helicopter circling well above the mission's enemies and roofs.
void BuildHelicopter(engine::World& world, const MissionSpot& spot) {
    GameObject* heli = world.CreateObject("Helicopter");
    auto* flight = heli->AddComponent<props::CirclingFlight>();
    flight->centre = Vec3{spot.enemies.x, spot.top + 38.0f, spot.enemies.z};
    flight->radius = std::max(45.0f, spot.spread + 25.0f);
    flight->degreesPerSecond = 9.0f;
    auto* sound = heli->AddComponent<engine::AudioSource>();
    sound->SetClip(engine::GeneratedSounds::HelicopterLoop());
    sound->SetLoop(true);
    sound->SetSpatialBlend(1.0f);
    sound->SetMinDistance(15.0f);
    sound->SetMaxDistance(400.0f);
    sound->SetVolume(0.7f);
    sound->SetPlayOnAwake(true);
    heli->AddComponent<props::HeliSoundControl>();

    engine::Transform& body = heli->transform();
    auto olive = Look("heli olive", Vec4{0.28f, 0.33f, 0.22f, 1.0f});
    auto dark = Look("heli dark", Vec4{0.12f, 0.13f, 0.12f, 1.0f});
    auto glass = Look("heli glass", Vec4{0.15f, 0.22f, 0.3f, 1.0f});
    Part(world, "fuselage", &body, PrimitiveShape::Capsule, Vec3{0.0f}, Vec3{2.4f, 3.2f, 2.4f},
         olive, Vec3{90.0f, 0.0f, 0.0f});
    Part(world, "cockpit", &body, PrimitiveShape::Sphere, Vec3{0.0f, 0.2f, 2.1f},
         Vec3{1.9f, 1.6f, 1.8f}, glass);
    Part(world, "tail boom", &body, PrimitiveShape::Box, Vec3{0.0f, 0.35f, -4.6f},
         Vec3{0.45f, 0.5f, 5.0f}, olive);
    Part(world, "fin", &body, PrimitiveShape::Box, Vec3{0.0f, 1.0f, -6.9f}, Vec3{0.12f, 1.5f, 0.9f},
         olive);
    Part(world, "mast", &body, PrimitiveShape::Cylinder, Vec3{0.0f, 1.35f, 0.0f},
         Vec3{0.3f, 0.35f, 0.3f}, dark);
    for (float side : {-1.0f, 1.0f})
        Part(world, "skid", &body, PrimitiveShape::Box, Vec3{0.9f * side, -1.45f, 0.2f},
             Vec3{0.12f, 0.12f, 3.6f}, dark);
    Rotor(world, "MainRotor", body, Vec3{0.0f, 1.6f, 0.0f}, engine::math::kUp, 11.0f, 0.45f, 23,
          dark);
    Rotor(world, "TailRotor", body, Vec3{0.3f, 1.0f, -6.9f}, engine::math::kRight, 2.0f, 0.22f, 31,
          dark);
}

// A turning red diamond over the mission's enemies with a faint beam under it: where the
// targets are. It has no place in the final shot's cinematic.
void BuildObjectiveMarker(engine::World& world, const MissionSpot& spot) {
    GameObject* marker = world.CreateObject("ObjectiveMarker");
    marker->transform().SetPosition(Vec3{spot.enemies.x, spot.top + 9.0f, spot.enemies.z});
    marker->AddComponent<props::DeActivateObject>();
    GameObject* diamond =
        Part(world, "diamond", &marker->transform(), PrimitiveShape::Box, Vec3{0.0f},
             Vec3{1.2f, 1.2f, 1.2f},
             Look("objective", Vec4{0.95f, 0.2f, 0.12f, 1.0f}, engine::Shading::Unlit));
    diamond->transform().SetLocalRotation(engine::math::Euler(45.0f, 0.0f, 45.0f));
    marker->AddComponent<props::rotation>();
    // The beam stops above a standing soldier's head at the highest post: run down to the
    // floor it would lie across the very man it marks, through the scope over his face.
    constexpr float kClearOfHead = 2.8f;
    constexpr float kBeamTop = 8.5f;
    const float beamHalf = (kBeamTop - kClearOfHead) * 0.5f;
    Part(world, "beam", &marker->transform(), PrimitiveShape::Cylinder,
         Vec3{0.0f, kClearOfHead + beamHalf - 9.0f, 0.0f}, Vec3{0.25f, beamHalf, 0.25f},
         Look("objective beam", Vec4{1.0f, 0.35f, 0.2f, 0.35f}, engine::Shading::Transparent));
}

// The first mission's hint: bright chevrons on the ground from the player's start towards
// the first enemy. The one mission scene carries them for every mission; they switch
// themselves off in any other, and go with the final shot.
void BuildHintArrows(engine::World& world, const SceneData& data) {
    const data::Mission* first = data.content.missions().Find(1);
    if (first == nullptr) return;
    const MissionSpot spot = SpotOf(data, 1);
    const Vec3 start = first->start.position;
    Vec3 toward = spot.firstEnemy - start;
    toward.y = 0.0f;
    if (glm::length(toward) < 1.0f) return;
    toward = glm::normalize(toward);
    GameObject* hints = world.CreateObject("HintArrows");
    hints->transform().SetPositionAndRotation(start + Vec3{0.0f, 0.04f, 0.0f},
                                              engine::math::LookRotation(toward));
    hints->AddComponent<props::ActivateControl>();
    hints->AddComponent<props::DeActivateObject>();
    auto yellow = Look("hint", Vec4{1.0f, 0.82f, 0.1f, 1.0f}, engine::Shading::Unlit);
    for (int i = 0; i < 3; ++i) {
        const float ahead = 3.0f + 2.5f * static_cast<float>(i);
        for (float side : {-1.0f, 1.0f})
            Part(world, "chevron", &hints->transform(), PrimitiveShape::Box,
                 Vec3{0.42f * side, 0.0f, ahead - 0.42f}, Vec3{0.22f, 0.05f, 1.3f}, yellow,
                 Vec3{0.0f, -45.0f * side, 0.0f});
    }
}

// A scorched shard of barrel: a heavy body that the blast's shoves throw a few metres, its
// model tumbling, on the debris layer so that it only ever lands on the world.
GameObject* BuildDebris(engine::World& world) {
    GameObject* piece = world.CreateObject("BarrelDebris");
    piece->SetLayer(shooter::layers::kDebris);
    auto* body = piece->AddComponent<engine::Rigidbody>();
    body->SetMass(50.0f);
    body->SetAngularDrag(0.5f);
    piece->AddComponent<engine::BoxCollider>()->SetSize(Vec3{0.5f, 0.12f, 0.4f});
    piece->AddComponent<props::RandomRotate>();
    GameObject* model =
        Part(world, "default", &piece->transform(), PrimitiveShape::Box, Vec3{0.0f},
             Vec3{0.55f, 0.06f, 0.42f}, Look("scorched metal", Vec4{0.2f, 0.14f, 0.1f, 1.0f}));
    model->SetLayer(shooter::layers::kDebris);
    return piece;
}

}  // namespace

void SceneryBuilder::RegisterTemplates(engine::World& world) {
    world.resources().Register(std::string(kDebrisTemplate), &BuildDebris);
}

void SceneryBuilder::BuildMission(engine::World& world, const SceneData& data, int mission) {
    const MissionSpot spot = SpotOf(data, mission);
    BuildHelicopter(world, spot);
    BuildObjectiveMarker(world, spot);
    BuildHintArrows(world, data);
    GameObject* settings = world.CreateObject("SceneSettings");
    settings->AddComponent<props::TargetFrame>();
    settings->AddComponent<props::CursorLockHide>();
}

}  // namespace scenes
