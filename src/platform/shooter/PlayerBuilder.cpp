#include "platform/shooter/PlayerBuilder.h"

#include "platform/engine/World.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/GeneratedSounds.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/shooter/CameraControl.h"
#include "platform/shooter/FPSMovement.h"
#include "platform/shooter/InputControl.h"
#include "platform/shooter/Layers.h"
#include "platform/shooter/MouseLook.h"
#include "platform/shooter/PlayerController.h"
#include "platform/shooter/WeaponAiming.h"
#include "platform/shooter/WeaponManager.h"

namespace shooter {

namespace {

engine::Image* HudImage(engine::World& world, engine::Transform& canvas, const char* name,
                        engine::Vec4 color) {
    engine::GameObject* go = world.CreateObject(name, &canvas);
    go->AddComponent<engine::RectTransform>();
    auto* image = go->AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = false;
    return image;
}

void BuildHud(engine::World& world, PlayerController& player) {
    engine::GameObject* hud = world.CreateObject("FPS Player HUD");
    auto* canvas = hud->AddComponent<engine::Canvas>();
    canvas->sortOrder = 50;  // over the game's controls: the fade must cover everything

    engine::Image* marker =
        HudImage(world, hud->transform(), "HitMarker", engine::Vec4{1.0f, 0.9f, 0.8f, 0.9f});
    marker->icon = engine::Icon::HitMarker;
    marker->rectTransform()->Place(engine::Vec2{0.5f}, engine::Vec2{0.0f}, engine::Vec2{36.0f});
    marker->gameObject().SetActive(false);
    player.hitMarker = &marker->gameObject();

    engine::Image* fade =
        HudImage(world, hud->transform(), "Fade", engine::Vec4{0.0f, 0.0f, 0.0f, 0.0f});
    fade->rectTransform()->Stretch();
    fade->gameObject().SetActive(false);
    player.fadeImage = fade;
}

}  // namespace

engine::GameObject* BuildPlayer(engine::World& world, const PlayerSpec& spec) {
    engine::World::BuildScope scope(world);

    engine::GameObject* root = world.CreateObject("FPS Player");
    root->SetTag("Player");
    root->SetLayer(layers::kPlayer);
    root->transform().SetPositionAndRotation(spec.position, engine::math::Euler(0, spec.yaw, 0));
    auto* input = root->AddComponent<InputControl>();
    auto* cc = root->AddComponent<engine::CharacterController>();
    cc->SetRadius(0.35f);
    auto* movement = root->AddComponent<FPSMovement>();
    cc->SetHeight(movement->standingHeight);
    cc->SetCenter(engine::Vec3{0.0f, movement->standingHeight * 0.5f, 0.0f});
    auto* player = root->AddComponent<PlayerController>();
    player->hitPoints = spec.hitPoints;
    player->maximumHitPoints = spec.hitPoints;
    player->input = input;
    player->movement = movement;
    player->dieSound = engine::GeneratedSounds::BulletStrike();

    engine::GameObject* body = world.CreateObject("FPS Body", &root->transform());
    body->SetLayer(layers::kPlayer);
    body->transform().SetLocalPosition(engine::Vec3{0.0f, movement->standingHeight * 0.5f, 0.0f});
    body->transform().SetLocalScale(engine::Vec3{0.7f, movement->standingHeight * 0.5f, 0.7f});
    body->AddComponent<engine::MeshRenderer>()->SetShape(engine::PrimitiveShape::Capsule);
    body->SetActive(false);
    movement->bodyObject = body;

    engine::GameObject* cam = world.CreateObject("FPS Camera", &root->transform());
    cam->SetTag("MainCamera");
    cam->SetLayer(layers::kPlayer);
    cam->transform().SetLocalPosition(
        engine::Vec3{0.0f, movement->standingHeight - movement->eyeBelowTop, 0.0f});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = spec.fieldOfView;
    camera->nearClipPlane = 0.05f;
    camera->cullingMask &= ~engine::LayerBit(layers::kWeaponView);

    // The weapon in hand has a camera of its own, drawn over the world's on a fresh depth
    // buffer: the weapon never sinks into a wall in front of the player, keeps its look when
    // the view zooms, and can be switched off by itself (the final shot's cinematic does).
    engine::GameObject* weaponCam = world.CreateObject("Weapon Camera", &cam->transform());
    weaponCam->SetTag("weaponCam");
    weaponCam->SetLayer(layers::kPlayer);
    auto* weaponView = weaponCam->AddComponent<engine::Camera>();
    weaponView->fieldOfView = spec.fieldOfView;
    weaponView->nearClipPlane = 0.01f;
    weaponView->farClipPlane = 10.0f;
    weaponView->depth = camera->depth + 1.0f;
    weaponView->clearFlags = engine::CameraClearFlags::Depth;
    weaponView->cullingMask = engine::LayerBit(layers::kWeaponView);
    cam->AddComponent<engine::AudioListener>();
    player->audio = cam->AddComponent<engine::AudioSource>();
    player->mouseLook = cam->AddComponent<MouseLook>();
    auto* control = cam->AddComponent<CameraControl>();
    control->playerObj = root;
    player->cameraControl = control;

    engine::GameObject* weapons = world.CreateObject("FPS Weapons", &cam->transform());
    weapons->SetLayer(layers::kWeaponView);
    weapons->transform().SetLocalPosition(engine::Vec3{0.0f});
    for (int i = 0; i < 3; ++i)
        weapons->AddComponent<engine::AudioSource>();
    player->weaponManager = weapons->AddComponent<WeaponManager>();
    player->aiming = weapons->AddComponent<WeaponAiming>();
    control->weaponObj = weapons;

    if (spec.hud) BuildHud(world, *player);
    return root;
}

}  // namespace shooter
