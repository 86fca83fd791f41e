#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"
#include "weapons/FinalShotBullet.h"

namespace engine {
class AudioClip;
class GameObject;
class World;
struct RaycastHit;
}  // namespace engine

namespace enemies {

class HitZone;

// The final shot's bullet. Launched by the weapon at the last enemy, it takes the view through
// its follow camera (the main camera stops drawing), slows time and homes on the struck part at
// 250 units a second of game time, the camera riding just behind it; the markers over the
// enemies go at launch. The slow motion is 100 x `slow_Mo_Speed`, and slower still for a short
// shot, so that the flight always lasts most of a second of real time.
//
// Striking him it hides, plays the strike sound and an impact, drops him as a ragdoll (his
// kill is counted like any other) and, for a head shot, calls it and shows the marker facing
// the follow camera. The camera then frames him from a few metres to the side and follows the
// body as it falls in slow motion; a moment later time runs normally again, and 2 s after that
// the player's view is back and the bullet is gone. With nothing struck within 5 s it ends the
// same way.
class Bullet : public engine::Component, public weapons::FinalShotBullet {
public:
    float slow_Mo_Speed = 0.000001f;
    engine::Ref<engine::GameObject> Camera2;
    engine::Ref<engine::GameObject> hitTransform;
    engine::Ref<engine::GameObject> bullet;
    engine::Ref<engine::GameObject> cam;
    std::vector<engine::Ref<engine::GameObject>> cam1;
    std::shared_ptr<const engine::AudioClip> hit;
    std::shared_ptr<const engine::AudioClip> fire;
    engine::Ref<HitZone> headZone;
    float initial_MainCam_far = 1000.0f;
    bool once = true;

    static constexpr float kSpeed = 250.0f;  // units per second of game time
    static constexpr float kLifetime = 5.0f;
    static constexpr float kStrikeForce = 20.0f;
    // The least real time a flight lasts, however short the shot.
    static constexpr float kLeastFlight = 0.9f;
    // The fall after the strike: this slow, for this long in game time.
    static constexpr float kFallTimeScale = 0.2f;
    static constexpr float kFallSeconds = 0.3f;

    void Launch(engine::GameObject& hitObject, engine::GameObject* headPart) override;
    void Destroy_();
    void Wait_timeScale();
    engine::Task wait();
    engine::Task wait1();

    // The flight is moved every frame rather than every physics step: at the slow motion of a
    // short shot a physics step comes only every few dozen frames, and the bullet would jump.
    void Update() override;
    void OnDestroy() override;

    // Registers the template "Bullet/Bullet": the bullet, its model and its follow camera.
    static void RegisterTemplate(engine::World& world);

private:
    void Strike(const engine::RaycastHit& struck);
    void SetTimeScale(float scale);

    bool ending_ = false;
    float fixedStep_ = 0.0f;  // the world's physics step before the cinematic changed it
};

// The follow camera's shots: riding behind the bullet until "Hit"; then framing the struck
// enemy from a few metres to the side, turned to the body as it falls and, while it shows, to
// the head-shot callout above it.
class BulletCamShot : public engine::Component {
public:
    bool Hit = false;
    engine::Ref<engine::GameObject> enemy;    // the struck enemy's root
    engine::Ref<engine::GameObject> body;     // the part followed as he falls
    engine::Ref<engine::GameObject> callout;  // the head-shot marker, when there is one
    engine::Vec3 flight{0.0f, 0.0f, 1.0f};    // the bullet's direction at the strike
    float nearest = 2.5f;                     // metres from what is framed
    float farthest = 4.0f;
    float fieldOfView = 50.0f;
    float follow = 4.0f;  // how fast the shot follows the body, per second of real time

    void LateUpdate() override;

private:
    engine::Vec3 FramedPoint(float& span) const;
    engine::Vec3 Clear(const engine::Vec3& from, const engine::Vec3& to) const;

    bool placed_ = false;
    engine::Vec3 side_{1.0f, 0.0f, 0.0f};  // from the framed point towards the camera
    engine::Vec3 looking_{0.0f};
};

// On a level: the final shot has not been fired when the level starts.
class LastBulletFire : public engine::Component {
public:
    void Start() override;
};

}  // namespace enemies
