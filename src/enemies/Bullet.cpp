#include "enemies/Bullet.h"

#include "enemies/CharacterDamage.h"
#include "enemies/HeadShotTextControl.h"
#include "enemies/HitZone.h"
#include "platform/engine/World.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/GeneratedSounds.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/Layers.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace enemies {

namespace {

namespace key = progress::key;
constexpr const char* kTemplate = "Bullet/Bullet";
// The template's pace: the flight runs at a quarter of normal time, so 60 to 120 units of
// flight last one to two seconds of real time.
constexpr float kTemplateSlowMo = 0.0025f;

engine::Camera* CameraTagged(engine::World& world, std::string_view tag) {
    engine::GameObject* object = world.FindWithTag(tag);
    return object != nullptr ? object->GetComponentInChildren<engine::Camera>(true) : nullptr;
}

}  // namespace

void Bullet::RegisterTemplate(engine::World& world) {
    world.resources().Register(kTemplate, [](engine::World& w) {
        engine::GameObject* root = w.CreateObject("Bullet");
        auto* self = root->AddComponent<Bullet>();
        self->slow_Mo_Speed = kTemplateSlowMo;
        self->fire = engine::GeneratedSounds::SniperShot();
        self->hit = engine::GeneratedSounds::BulletStrike();
        auto* body = root->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        auto* box = root->AddComponent<engine::BoxCollider>();
        box->SetSize(engine::Vec3{0.03f, 0.03f, 0.1f});
        box->SetIsTrigger(true);
        root->AddComponent<engine::AudioSource>();

        engine::GameObject* model = w.CreateObject("BulletModel", &root->transform());
        model->transform().SetLocalScale(engine::Vec3{0.012f, 0.012f, 0.05f});
        auto* renderer = model->AddComponent<engine::MeshRenderer>();
        renderer->SetShape(engine::PrimitiveShape::Capsule);
        renderer->material().SetColor(engine::Vec4{0.78f, 0.6f, 0.25f, 1.0f});
        self->bullet = model;

        engine::GameObject* follow = w.CreateObject("BulletCam", &root->transform());
        follow->transform().SetLocalPosition(engine::Vec3{0.04f, 0.03f, -0.25f});
        auto* camera = follow->AddComponent<engine::Camera>();
        camera->nearClipPlane = 0.01f;
        camera->fieldOfView = 40.0f;
        camera->SetEnabled(false);
        follow->AddComponent<BulletCamShot>();
        self->Camera2 = follow;
        return root;
    });
}

void Bullet::Launch(engine::GameObject& hitObject, engine::GameObject* headPart) {
    hitTransform = &hitObject;
    headZone = headPart != nullptr ? headPart->GetComponent<HitZone>() : nullptr;
    cam1.clear();
    for (engine::GameObject* player : world().FindGameObjectsWithTag("Player"))
        cam1.emplace_back(player);
    // The scene's second "Player" carries the strike's source; with one, that one does.
    if (!cam1.empty()) cam = cam1.size() > 1 ? cam1[1] : cam1[0];
    if (engine::Camera* weaponCam = CameraTagged(world(), "weaponCam"))
        weaponCam->SetEnabled(false);
    if (engine::Camera* main = engine::Camera::main(world())) {
        initial_MainCam_far = main->farClipPlane;
        main->farClipPlane = 0.01f;
    }
    if (engine::GameObject* follow = Camera2.Get())
        if (auto* camera = follow->GetComponent<engine::Camera>()) camera->SetEnabled(true);
    // The markers over the living enemies go: the cinematic shows only the bullet.
    for (shooter::EnemyAI* enemy : world().FindObjectsOfType<shooter::EnemyAI>())
        if (engine::GameObject* arrow = enemy->indicationArrow.Get()) arrow->SetActive(false);
    Invoke(&Bullet::Destroy_, kLifetime);
    if (auto* source = GetComponent<engine::AudioSource>(); source != nullptr && fire)
        source->PlayOneShot(fire);
    world().time().SetTimeScale(slow_Mo_Speed * 100.0f, &world().log());
    transform().LookAt(hitObject.transform());
}

void Bullet::FixedUpdate() {
    engine::GameObject* model = bullet.Get();
    if (model == nullptr || !model->activeSelf() || !once) return;
    engine::GameObject* target = hitTransform.Get();
    const float step = kSpeed * world().time().fixedDeltaTime();
    // The step is swept, so a fast bullet cannot pass through a thin part between two steps.
    engine::RaycastHit struck =
        engine::PhysicsWorld::Of(world()).Raycast(transform().position(), transform().forward(),
                                                  step, engine::LayerBit(shooter::layers::kEnemy));
    if (struck) {
        transform().SetPosition(struck.point);
        Strike(struck.collider->gameObject());
        return;
    }
    transform().Translate(engine::Vec3{0.0f, 0.0f, step});
    if (target != nullptr) transform().LookAt(target->transform());
}

void Bullet::Strike(engine::GameObject& struck) {
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    if (engine::GameObject* follow = Camera2.Get())
        if (auto* shot = follow->GetComponent<BulletCamShot>()) shot->Hit = true;
    if (engine::GameObject* model = bullet.Get()) model->SetActive(false);
    engine::GameObject* listener = cam.Get();
    auto* strikeSource =
        listener ? listener->GetComponentInChildren<engine::AudioSource>() : nullptr;
    if (strikeSource == nullptr) strikeSource = GetComponent<engine::AudioSource>();
    if (strikeSource != nullptr && hit) strikeSource->PlayOneShot(hit);
    once = false;
    if (auto* damage = struck.GetComponentInParent<CharacterDamage>(true))
        damage->RagDollDie(struck.GetComponent<engine::Rigidbody>(), kStrikeForce);
    if (progress::ProgressStore(world()).GetInt(key::kLastBulletHeadShot) == 1)
        if (HitZone* zone = headZone.Get()) {
            if (engine::GameObject* follow = Camera2.Get();
                follow != nullptr && zone->headShotVoice)
                follow->AddComponent<engine::AudioSource>()->PlayOneShot(zone->headShotVoice);
            if (shooter::EnemyAI* ai = zone->enemy.Get())
                if (engine::GameObject* marker = ai->headShotMarker.Get()) {
                    if (auto* text = marker->GetComponent<HeadShotTextControl>())
                        text->BulletAnimCam = Camera2.Get();
                    marker->SetActive(true);
                }
        }
    StartTask(wait());
}

void Bullet::Destroy_() {
    if (once) StartTask(wait());
}

void Bullet::Wait_timeScale() {
    world().time().SetTimeScale(slow_Mo_Speed * 10.0f, &world().log());
}

engine::Task Bullet::wait() {
    if (ending_) co_return;
    ending_ = true;
    CancelInvoke(&Bullet::Destroy_);
    co_await engine::WaitSeconds(0.1);
    world().time().SetTimeScale(1.0f, &world().log());
    StartTask(wait1());
}

engine::Task Bullet::wait1() {
    co_await engine::WaitSeconds(2.0);
    if (engine::Camera* weaponCam = CameraTagged(world(), "weaponCam")) weaponCam->SetEnabled(true);
    // The main camera is found among all, since the bullet's own camera is the one drawing.
    for (engine::Camera* camera : world().FindObjectsOfType<engine::Camera>(true))
        if (camera->gameObject().CompareTag("MainCamera"))
            camera->farClipPlane = initial_MainCam_far;
    world().Destroy(&gameObject());
}

void BulletCamShot::LateUpdate() {
    if (!Hit) return;
    if (!placed_) {
        placed_ = true;
        pivot_ = transform().position() + transform().forward() * 0.6f;
    }
    transform().RotateAround(pivot_, engine::math::kUp,
                             orbitSpeed * world().time().unscaledDeltaTime());
    transform().LookAt(pivot_);
}

void LastBulletFire::Start() {
    progress::ProgressStore(world()).SetInt(key::kFinalBulletFired, 0);
}

}  // namespace enemies
