#include "platform/shooter/PlayerBuilder.h"

#include <string>
#include <utility>

#include "platform/engine/World.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/GeneratedSounds.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/shooter/CameraControl.h"
#include "platform/shooter/DamageFeedback.h"
#include "platform/shooter/FPSMovement.h"
#include "platform/shooter/Footsteps.h"
#include "platform/shooter/InputControl.h"
#include "platform/shooter/Layers.h"
#include "platform/shooter/MouseLook.h"
#include "platform/shooter/PlayerController.h"
#include "platform/shooter/ScopeFit.h"
#include "platform/shooter/ScopeRangefinder.h"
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
    // Without a rect of its own a canvas lays its children out on the reference screen, so
    // on any screen not 16:9 its middle would not be the screen's.
    hud->AddComponent<engine::RectTransform>();
    // Over the world and the scope, under the game's own screens (sort order 10 and up): the
    // death's fade darkens the world, and what the game shows after a death (its fail panel,
    // the loading screen of a restart) must be seen over the black.
    canvas->sortOrder = 5;

    // Marks in the middle of the screen, hidden until the player controller shows them.
    auto centreMark = [&](const char* name, engine::Icon icon, engine::Vec4 color) {
        engine::Image* mark = HudImage(world, hud->transform(), name, color);
        mark->icon = icon;
        mark->rectTransform()->Place(engine::Vec2{0.5f}, engine::Vec2{0.0f}, engine::Vec2{36.0f});
        mark->gameObject().SetActive(false);
        return &mark->gameObject();
    };
    // The scope's view: a lens as tall as the reference screen, black beyond it to the sides.
    // It has a canvas of its own under every other: the game's controls must stay in reach.
    engine::GameObject* scope = world.CreateObject("FPS Scope");
    scope->AddComponent<engine::Canvas>()->sortOrder = -100;
    scope->AddComponent<ScopeFit>();
    scope->AddComponent<engine::RectTransform>();
    engine::Image* lens = HudImage(world, scope->transform(), "Lens", engine::Vec4{1.0f});
    lens->icon = engine::Icon::Scope;
    lens->rectTransform()->Place(engine::Vec2{0.5f}, engine::Vec2{0.0f}, engine::Vec2{720.0f});
    for (float side : {-1.0f, 1.0f}) {
        engine::Image* bar = HudImage(world, scope->transform(), side < 0.0f ? "Left" : "Right",
                                      engine::Vec4{0.0f, 0.0f, 0.0f, 1.0f});
        bar->rectTransform()->Place(engine::Vec2{0.5f}, engine::Vec2{359.0f * side, 0.0f},
                                    engine::Vec2{2000.0f},
                                    engine::Vec2{side < 0.0f ? 1.0f : 0.0f, 0.5f});
        // A screen taller than 16:9 (a tablet's) shows more than the reference above and
        // below the lens: black there too.
        engine::Image* cap = HudImage(world, scope->transform(), side < 0.0f ? "Top" : "Bottom",
                                      engine::Vec4{0.0f, 0.0f, 0.0f, 1.0f});
        cap->rectTransform()->Place(engine::Vec2{0.5f}, engine::Vec2{0.0f, 359.0f * side},
                                    engine::Vec2{4000.0f, 2000.0f},
                                    engine::Vec2{0.5f, side < 0.0f ? 1.0f : 0.0f});
    }
    // The rangefinder's reading, low in the lens where it stays clear of the target, on a dark
    // plate so that it reads over a bright sky as well as a dark street.
    engine::Image* plate =
        HudImage(world, scope->transform(), "RangePlate", engine::Vec4{0.0f, 0.0f, 0.0f, 0.55f});
    plate->rectTransform()->Place(engine::Vec2{0.5f}, engine::Vec2{0.0f, 230.0f},
                                  engine::Vec2{150.0f, 42.0f});
    engine::GameObject* range = world.CreateObject("Range", &scope->transform());
    range->AddComponent<engine::RectTransform>()->Place(
        engine::Vec2{0.5f}, engine::Vec2{0.0f, 230.0f}, engine::Vec2{150.0f, 42.0f});
    auto* reading = range->AddComponent<engine::Label>();
    reading->fontSize = 28.0f;
    reading->wrap = false;
    auto* finder = scope->AddComponent<ScopeRangefinder>();
    finder->readout = reading;
    finder->mask = layers::kPlayerShots;
    finder->targetLayer = layers::kEnemy;
    if (player.cameraControl) finder->eye = &player.cameraControl->gameObject();
    scope->SetActive(false);
    player.scope = scope;

    player.crosshair =
        centreMark("Crosshair", engine::Icon::Crosshair, engine::Vec4{1.0f, 1.0f, 1.0f, 0.9f});
    player.hitMarker =
        centreMark("HitMarker", engine::Icon::HitMarker, engine::Vec4{1.0f, 0.9f, 0.8f, 0.9f});

    // Under the death's fade, which darkens it with the world.
    auto* feedback = hud->AddComponent<DamageFeedback>();
    feedback->player = &player;
    feedback->lens = lens->rectTransform();
    if (player.cameraControl) feedback->view = &player.cameraControl->gameObject();
    const engine::Vec4 red{0.85f, 0.0f, 0.0f, 0.0f};
    engine::Image* vignette = HudImage(world, hud->transform(), "DamageVignette", red);
    vignette->icon = engine::Icon::Vignette;
    vignette->rectTransform()->Stretch();
    vignette->gameObject().SetActive(false);
    feedback->vignette = vignette;
    for (int i = 0; i < DamageFeedback::kMarks; ++i) {
        const std::string name = "HitDirection" + std::to_string(i);
        engine::Image* mark =
            HudImage(world, hud->transform(), name.c_str(), engine::Vec4{1.0f, 0.12f, 0.08f, 0.0f});
        mark->icon = engine::Icon::HitArc;
        // The ring around the crosshair: the mark is drawn on its rim and turned about its
        // middle, the screen's.
        mark->rectTransform()->Place(engine::Vec2{0.5f}, engine::Vec2{0.0f},
                                     engine::Vec2{feedback->ringSize});
        mark->gameObject().SetActive(false);
        feedback->marks[i] = mark;
    }
    player.damageFeedback = feedback;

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
    player->weaponView = weaponView;
    // At night the moon alone leaves dark steel in hand a black shape: a soft fill from over
    // the shoulder, turning with the view, lights the weapon and nothing else (its own layer
    // only), and is off under a day sky, where the sun does the work.
    engine::GameObject* fill = world.CreateObject("Weapon Fill", &weaponCam->transform());
    fill->SetLayer(layers::kPlayer);
    fill->transform().SetLocalRotation(engine::math::Euler(engine::Vec3{32.0f, 28.0f, 0.0f}));
    auto* fillLight = fill->AddComponent<engine::Light>();
    fillLight->type = engine::LightType::Directional;
    fillLight->color = engine::Vec4{0.78f, 0.84f, 1.0f, 1.0f};
    fillLight->intensity = 0.75f;
    fillLight->nightOnly = true;
    fillLight->cullingMask = engine::LayerBit(layers::kWeaponView);
    cam->AddComponent<engine::AudioListener>();
    player->audio = cam->AddComponent<engine::AudioSource>();
    player->mouseLook = cam->AddComponent<MouseLook>();
    auto* control = cam->AddComponent<CameraControl>();
    control->playerObj = root;
    player->cameraControl = control;

    auto* steps = root->AddComponent<Footsteps>();
    steps->movement = movement;
    steps->source = player->audio;
    // Each footing's steps by their sound names, kFootsteps of each.
    const std::pair<Footing, const char*> grounds[] = {{Footing::Hard, "footstep"},
                                                       {Footing::Metal, "metalStep"},
                                                       {Footing::Wood, "woodStep"},
                                                       {Footing::Dirt, "dirtStep"},
                                                       {Footing::Grass, "grassStep"}};
    for (const auto& [footing, stem] : grounds)
        for (int v = 1; v <= engine::GeneratedSounds::kFootsteps; ++v)
            steps->clips[static_cast<std::size_t>(footing)].push_back(
                engine::GeneratedSounds::Create(std::string(stem) + std::to_string(v)));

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
