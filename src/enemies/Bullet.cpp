#include "enemies/Bullet.h"

#include <algorithm>
#include <cmath>

#include "enemies/CharacterDamage.h"
#include "enemies/HeadShotTextControl.h"
#include "enemies/HitZone.h"
#include "platform/engine/World.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/GeneratedSounds.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/shooter/Effects.h"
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
// The slowest a flight may be made, and the smallest physics step of the slow motion.
constexpr float kSlowestFlight = 0.01f;
constexpr float kLeastPhysicsStep = 0.0005f;
// The body part the strike's shot follows, how tall a picture a body needs, the share of the
// picture's height the framed span fills, and how far the camera keeps from a wall.
constexpr const char* kFollowedPart = "Chest";
constexpr float kBodyHeight = 1.3f;
constexpr float kFill = 0.65f;
constexpr float kWallMargin = 0.3f;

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

        // Just behind the bullet and a little above and to its right, so that the round sits
        // low in the picture with the target ahead of it.
        engine::GameObject* follow = w.CreateObject("BulletCam", &root->transform());
        follow->transform().SetLocalPosition(engine::Vec3{0.025f, 0.02f, -0.14f});
        auto* camera = follow->AddComponent<engine::Camera>();
        camera->nearClipPlane = 0.01f;
        camera->fieldOfView = 40.0f;
        // Over the player's two cameras; never the weapon in his hands or his own body.
        camera->depth = 2.0f;
        camera->cullingMask &= ~(engine::LayerBit(shooter::layers::kWeaponView) |
                                 engine::LayerBit(shooter::layers::kPlayer));
        camera->SetEnabled(false);
        follow->AddComponent<BulletCamShot>();
        self->Camera2 = follow;
        return root;
    });
}

void Bullet::SetTimeScale(float scale) {
    engine::Time& time = world().time();
    time.SetTimeScale(scale, &world().log());
    // Physics steps shrink with the slow motion, so that a body falls smoothly in it.
    if (scale < 1.0f) {
        if (fixedStep_ <= 0.0f) fixedStep_ = time.fixedDeltaTime();
        time.SetFixedDeltaTime(std::clamp(fixedStep_ * scale, kLeastPhysicsStep, fixedStep_));
    } else if (fixedStep_ > 0.0f) {
        time.SetFixedDeltaTime(fixedStep_);
        fixedStep_ = 0.0f;
    }
}

void Bullet::OnDestroy() {
    if (fixedStep_ > 0.0f) world().time().SetFixedDeltaTime(fixedStep_);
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
    // A short shot flies slower still: a flight of a few metres at the template's pace would
    // be over before the player saw the bullet.
    const float distance = glm::length(hitObject.transform().position() - transform().position());
    const float paced = distance / (kSpeed * kLeastFlight);
    SetTimeScale(std::min(slow_Mo_Speed * 100.0f, std::max(paced, kSlowestFlight)));
    transform().LookAt(hitObject.transform());
}

void Bullet::Update() {
    engine::GameObject* model = bullet.Get();
    if (model == nullptr || !model->activeSelf() || !once) return;
    engine::GameObject* target = hitTransform.Get();
    const float step = kSpeed * world().time().deltaTime();
    if (step <= 0.0f) return;
    // The step is swept, so a fast bullet cannot pass through a thin part between two frames.
    engine::RaycastHit struck =
        engine::PhysicsWorld::Of(world()).Raycast(transform().position(), transform().forward(),
                                                  step, engine::LayerBit(shooter::layers::kEnemy));
    if (struck) {
        transform().SetPosition(struck.point);
        Strike(struck);
        return;
    }
    transform().Translate(engine::Vec3{0.0f, 0.0f, step});
    if (target != nullptr) transform().LookAt(target->transform());
}

void Bullet::Strike(const engine::RaycastHit& struckHit) {
    engine::GameObject& struck = struckHit.collider->gameObject();
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    if (engine::GameObject* model = bullet.Get()) model->SetActive(false);
    engine::GameObject* listener = cam.Get();
    auto* strikeSource =
        listener ? listener->GetComponentInChildren<engine::AudioSource>() : nullptr;
    if (strikeSource == nullptr) strikeSource = GetComponent<engine::AudioSource>();
    if (strikeSource != nullptr && hit) strikeSource->PlayOneShot(hit);
    once = false;
    if (shooter::Effects* effects = shooter::Effects::Of(world()))
        effects->ImpactEffects(*struckHit.collider, struckHit.point, false, false,
                               -transform().forward());
    auto* damage = struck.GetComponentInParent<CharacterDamage>(true);
    if (damage != nullptr)
        damage->RagDollDie(struck.GetComponent<engine::Rigidbody>(), kStrikeForce);
    engine::GameObject* callout = nullptr;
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
                    callout = marker;
                }
        }
    if (engine::GameObject* follow = Camera2.Get())
        if (auto* shot = follow->GetComponent<BulletCamShot>()) {
            engine::GameObject* root = damage != nullptr ? &damage->gameObject() : &struck;
            engine::Transform* chest = root->transform().Find(kFollowedPart);
            shot->enemy = root;
            shot->body = chest != nullptr ? &chest->gameObject() : &struck;
            shot->callout = callout;
            shot->flight = transform().forward();
            shot->Hit = true;
        }
    SetTimeScale(kFallTimeScale);
    StartTask(wait());
}

void Bullet::Destroy_() {
    if (once) StartTask(wait());
}

void Bullet::Wait_timeScale() {
    SetTimeScale(slow_Mo_Speed * 10.0f);
}

engine::Task Bullet::wait() {
    if (ending_) co_return;
    ending_ = true;
    CancelInvoke(&Bullet::Destroy_);
    // After a strike the fall is watched in slow motion; a bullet that struck nothing ends at
    // once.
    co_await engine::WaitSeconds(once ? 0.1f : kFallSeconds);
    SetTimeScale(1.0f);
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

// --- the follow camera's strike shot ---

// The point the shot is turned to, and how tall a picture it must hold: the body, and the
// callout above it while that shows.
engine::Vec3 BulletCamShot::FramedPoint(float& span) const {
    const engine::GameObject* followed = body.Get();
    engine::Vec3 low = followed != nullptr ? followed->transform().position()
                                           : transform().position() + transform().forward();
    engine::Vec3 high = low;
    if (const engine::GameObject* mark = callout.Get();
        mark != nullptr && mark->activeInHierarchy())
        high = mark->transform().position();
    span = std::abs(high.y - low.y) + kBodyHeight;
    return (low + high) * 0.5f;
}

// The camera at `to`, or short of it where the scenery stands between it and `from`.
engine::Vec3 BulletCamShot::Clear(const engine::Vec3& from, const engine::Vec3& to) const {
    const engine::Vec3 line = to - from;
    const float length = glm::length(line);
    if (length <= 0.0f) return to;
    const engine::Vec3 along = line / length;
    const engine::RaycastHit wall = engine::PhysicsWorld::Of(world()).Raycast(
        from, along, length, shooter::layers::kSightBlockers);
    if (!wall) return to;
    return from + along * std::max(wall.distance - kWallMargin, kWallMargin);
}

void BulletCamShot::LateUpdate() {
    if (!Hit) return;
    float span = kBodyHeight;
    const engine::Vec3 point = FramedPoint(span);
    auto* camera = GetComponent<engine::Camera>();
    const float half = std::tan(0.5f * fieldOfView * engine::math::kDeg2Rad);
    // The framed span fills about two thirds of the picture's height.
    const float distance = std::clamp(span / (2.0f * half * kFill), nearest, farthest);
    if (!placed_) {
        placed_ = true;
        if (camera != nullptr) camera->fieldOfView = fieldOfView;
        engine::Vec3 ahead{flight.x, 0.0f, flight.z};
        ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : engine::math::kForward;
        const engine::Vec3 right = glm::normalize(glm::cross(engine::math::kUp, ahead));
        // To one side of the line of fire, a little above and back towards the shooter: the
        // body, pushed along the line by the strike, falls across the picture.
        float best = -1.0f;
        for (const engine::Vec3& across : {right, -right, -ahead, ahead}) {
            const engine::Vec3 side =
                glm::normalize(across + engine::math::kUp * 0.2f - ahead * 0.35f);
            const float room = glm::length(Clear(point, point + side * distance) - point);
            if (room > best + 0.25f) {
                best = room;
                side_ = side;
            }
        }
        looking_ = point;
        transform().SetPosition(Clear(point, point + side_ * distance));
        transform().LookAt(looking_);
        return;
    }
    const float dt = world().time().unscaledDeltaTime();
    const float k = 1.0f - std::exp(-follow * dt);
    looking_ = engine::math::Lerp(looking_, point, k);
    const engine::Vec3 wanted = Clear(looking_, looking_ + side_ * distance);
    transform().SetPosition(engine::math::Lerp(transform().position(), wanted, k));
    transform().LookAt(looking_);
}

void LastBulletFire::Start() {
    progress::ProgressStore(world()).SetInt(key::kFinalBulletFired, 0);
}

}  // namespace enemies
