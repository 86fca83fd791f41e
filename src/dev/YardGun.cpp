/*
 * Runs a player's hitscan gun, with its reload and grenade throws. Update reads the input each
 * frame and works in a fixed order: grenade, running reload, new reload, shot; Shoot then casts
 * one ray from the camera and deals out damage, effects and recoil. All timing is kept as moments
 * on the world clock, and a negative reloadDone_ means that no reload is running. The reloading
 * flag lives on the player's aiming component, not on the gun, so it has to be cleared whenever a
 * reload ends or is dropped.
 */
#include "dev/YardGun.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/GeneratedSounds.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Camera.h"
#include "platform/shooter/CameraControl.h"
#include "platform/shooter/Damageable.h"
#include "platform/shooter/Effects.h"
#include "platform/shooter/FPSMovement.h"
#include "platform/shooter/Grenade.h"
#include "platform/shooter/InputControl.h"
#include "platform/shooter/Layers.h"
#include "platform/shooter/MouseLook.h"
#include "platform/shooter/ObjectPool.h"
#include "platform/shooter/PlayerController.h"
#include "platform/shooter/WeaponAiming.h"
#include "platform/shooter/WeaponManager.h"

namespace dev {

void YardGun::Awake() {
    player_ = gameObject().GetComponentInParent<shooter::PlayerController>(true);
    Expose("InitializeWeapon", &YardGun::InitializeWeapon);
    // The handle is kept for Update, which passes it to Grenade::Throw. In a world without a pool
    // it keeps its initial value.
    if (shooter::ObjectPool* pool = shooter::ObjectPool::Of(world()))
        grenadeEntry_ = pool->AddEntry("grenade", &shooter::Grenade::Build, 6, false);
}

// Starts the ready delay and drops any reload under way. Rounds move only when a reload finishes,
// so a dropped one costs no ammo. The shared flag must be cleared too, or Update would refuse
// every later reload.
void YardGun::InitializeWeapon() {
    readyAt_ = world().time().time() + readyTime;
    reloadDone_ = -1.0;
    if (player_ && player_->aiming) player_->aiming->reloading = false;
}

// Relies on Update having checked the player, the timing and that a round is left; it takes the
// round without testing again.
void YardGun::Shoot() {
    shooter::PlayerController& p = *player_;
    engine::Transform& cam = p.cameraControl->transform();
    engine::Vec3 from = cam.position();
    engine::Vec3 dir = cam.forward();
    --bulletsLeft;
    if (p.audio) p.audio->PlayOneShot(engine::GeneratedSounds::RifleShot(), 0.7f);
    auto hit =
        engine::PhysicsWorld::Of(world()).Raycast(from, dir, range, shooter::layers::kPlayerShots);
    shooter::Effects* fx = shooter::Effects::Of(world());
    if (hit) {
        // Kinematic bodies are left out, as they are not moved by forces.
        if (hit.rigidbody != nullptr && !hit.rigidbody->isKinematic())
            hit.rigidbody->AddForceAtPosition(dir * force, hit.point, engine::ForceMode::Impulse);
        // Damage is the full amount at any distance within range, and the hit marker shows only
        // when something that can be damaged was struck.
        if (shooter::Damageable* d = shooter::FindDamageable(hit.collider->gameObject())) {
            shooter::DamageInfo info;
            info.amount = damage;
            info.direction = dir;
            info.attackerPosition = from;
            info.attacker = &transform();
            info.fromPlayer = true;
            info.hitBody = hit.rigidbody;
            info.bodyForce = force;
            d->ApplyDamage(info);
            p.UpdateHitMarker();
        }
        if (fx != nullptr) {
            fx->ImpactEffects(*hit.collider, hit.point, false, false, hit.normal);
            if (!hit.collider->isTrigger()) fx->BulletMarks(hit, false);
        }
    }
    // The ray leaves from the middle of the camera, but the tracer starts a little right, below
    // and ahead of it, so that it seems to come from the gun. On a miss it is drawn to the full
    // range.
    if (fx != nullptr)
        fx->BulletTracers(dir, from + cam.right() * 0.1f - cam.up() * 0.08f + dir * 0.5f,
                          hit ? hit.distance : range, 0.0f, true);
    // Kick the camera (CameraControl eases it back) and climb the aim a little.
    float up = world().random().Range(1.5f, 2.0f);
    float side = world().random().Range(-0.6f, 0.6f);
    // Comes after the ray, so the kick affects the next shot and not this one. A negative pitch
    // looks up.
    cam.SetLocalRotation(cam.localRotation() * engine::math::Euler(-up, side, 0.0f));
    // Adds 15 percent of the kick to the aim: a kick of 2 degrees adds 0.3.
    if (p.mouseLook) p.mouseLook->recoilY += up * 0.15f;
}

void YardGun::Update() {
    if (!player_ || player_->dead() || world().time().timeScale() <= 0.0f) return;
    shooter::PlayerController& p = *player_;
    const shooter::InputControl* in = p.input.Get();
    shooter::WeaponManager* manager = p.weaponManager.Get();
    shooter::WeaponAiming* aiming = p.aiming.Get();
    double now = world().time().time();
    if (in == nullptr || manager == nullptr || manager->switching) return;

    // Handled ahead of the reload code, so a grenade can be thrown in the middle of a reload. The
    // extra 3 upwards gives the throw an arc, and one is used up only if the throw succeeds.
    if (in->grenadePress && grenades > 0 && p.cameraControl) {
        engine::Transform& cam = p.cameraControl->transform();
        engine::Vec3 v = cam.forward() * throwSpeed + engine::Vec3{0.0f, 3.0f, 0.0f};
        if (shooter::Grenade::Throw(world(), grenadeEntry_, cam.position() + cam.forward() * 0.6f,
                                    v, 2.5f))
            --grenades;
    }
    // The early return blocks firing until the time is up. Then the clip is topped up from the
    // reserve: with a clip of 5, 2 loaded and 30 spare, 3 move over and 27 remain; with 1 spare,
    // only that one moves.
    if (reloadDone_ >= 0.0) {
        if (now < reloadDone_) return;
        int take = std::min(ammo, bulletsPerClip - bulletsLeft);
        bulletsLeft += take;
        ammo -= take;
        reloadDone_ = -1.0;
        if (aiming) aiming->reloading = false;
    }
    // An empty clip asks for a reload without a key press; a full one ignores the key.
    bool wantReload = (in->reloadPress && bulletsLeft < bulletsPerClip) || bulletsLeft <= 0;
    if (wantReload && ammo > 0 && !(aiming && aiming->reloading)) {
        reloadDone_ = now + reloadTime;
        p.zoomed = false;
        if (aiming) aiming->reloading = true;
        if (p.audio) p.audio->PlayOneShot(engine::GeneratedSounds::Reload(), 0.8f);
        return;
    }
    const shooter::FPSMovement* move = p.movement.Get();
    bool lowered =
        move != nullptr && (move->sprintActive || move->hideWeapon || move->holdingObject);
    // Holding the button keeps firing, at most once every fireRate seconds, and not before the
    // delay set by InitializeWeapon has passed.
    if (in->fireHold && !lowered && now >= readyAt_ && now >= nextShot_ && bulletsLeft > 0) {
        Shoot();
        nextShot_ = now + fireRate;
    }
}

}  // namespace dev
