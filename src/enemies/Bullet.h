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
}  // namespace engine

namespace enemies {

class HitZone;

// The final shot's bullet. Launched by the weapon at the last enemy, it takes the view through
// its follow camera (the main camera stops drawing), slows time to 100 x `slow_Mo_Speed` and
// homes on the struck part at 250 units a second of game time; the markers over the enemies
// go at launch. Striking him it hides, plays the
// camera's "Hit" shot and the strike sound, drops him as a ragdoll (his kill is counted like
// any other) and, for a head shot, calls it and shows the marker facing the follow camera.
// 0.1 s later time runs normally again; 2 s after that the player's view is back and the
// bullet is gone. With nothing struck within 5 s it ends the same way.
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

    void Launch(engine::GameObject& hitObject, engine::GameObject* headPart) override;
    void Destroy_();
    void Wait_timeScale();
    engine::Task wait();
    engine::Task wait1();

    void FixedUpdate() override;

    // Registers the template "Bullet/Bullet": the bullet, its model and its follow camera.
    static void RegisterTemplate(engine::World& world);

private:
    void Strike(engine::GameObject& struck);

    bool ending_ = false;
};

// The follow camera's strike shot: riding behind the bullet until "Hit", then swinging slowly
// round the struck point.
class BulletCamShot : public engine::Component {
public:
    bool Hit = false;
    float orbitSpeed = 40.0f;  // degrees per second of real time

    void LateUpdate() override;

private:
    bool placed_ = false;
    engine::Vec3 pivot_{0.0f};
};

// On a level: the final shot has not been fired when the level starts.
class LastBulletFire : public engine::Component {
public:
    void Start() override;
};

}  // namespace enemies
