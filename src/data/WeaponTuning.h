#pragma once

#include <cstdint>

#include "data/WeaponStats.h"
#include "platform/engine/Math.h"

namespace data {

// The tuning of one carried weapon as a designer sets it: fire rates, spreads, kicks, reload
// and ready times, pellets, fire modes, melee and throw values. data/weapons.json fills it per
// weapon; anything the file leaves out keeps the default below. The weapon component takes
// these fields as its own, so the names are the ones the weapon code reads.
//
// Every field can be set by its name in the file but five, which are not a designer's choice:
// bulletsToReload (the weapon fills it with its magazine size when it wakes), bulletMask (set
// from the entry's "bulletLayers"), projectilePoolIndex (the pool entry of the thrown grenade,
// made by the scene when the entry says "projectile") and shellRBPoolIndex (the shell pool
// entry, made by the scene), and upgrades (read from the entry's "number" and "upgrades").
struct WeaponTuning {
    // --- ammunition and damage ---
    int ammo = 150;
    int maxAmmo = 999;
    int bulletsPerClip = 30;
    int bulletsToReload = 50;
    int damage = 10;
    int force = 200;
    float range = 100.0f;
    float fireRate = 0.097f;
    int projectileCount = 1;
    float shotSpread = 0.0f;
    std::uint32_t bulletMask = 0;
    bool doReload = true;
    bool nonReloadWeapon = false;
    bool unarmed = false;

    // --- fire modes ---
    bool semiAuto = false;
    bool burstFire = false;
    int burstShots = 3;
    bool fireModeSelectable = false;
    bool burstAndAuto = false;
    bool fireableUnderwater = true;
    bool silentShots = false;

    // --- reload and ready ---
    float reloadTime = 1.75f;
    float reloadAnimSpeed = 1.15f;
    float readyTime = 0.6f;
    float readyAnimSpeed = 1.0f;
    float offhandThrowReadyMod = 0.4f;
    float fireAnimSpeed = 1.0f;
    float fireAnimFadeSpeed = 0.35f;
    bool PistolSprintAnim = false;

    // --- kick and recoil ---
    bool useWeaponKick = true;
    float kickUp = 7.0f;
    float kickSide = 2.0f;
    bool useViewClimb = false;
    float viewClimbUp = 1.0f;
    float viewClimbSide = 1.0f;
    float viewClimbRight = 0.75f;
    bool useRecoilIncrease = false;
    int shotsBeforeRecoil = 4;
    float viewKickIncrease = 1.75f;
    float aimDirRecoilIncrease = 2.0f;

    // --- sound timing ---
    float fireVol = 0.9f;
    double schedulingTime = 0.1;
    double firingPauseMinimumTime = 0.05;

    // --- muzzle light, tracers, shells ---
    float muzzleLightDelay = 0.1f;
    float muzzleLightReduction = 100.0f;
    float smokeForward = 0.15f;
    bool useTracers = true;
    engine::Vec3 tracerOffset{0.0f};
    float tracerDist = 0.0f;
    float tracerSwimDist = 0.0f;
    bool spawnShell = false;
    float shellEjectDelay = 0.0f;
    int shellRBPoolIndex = 0;
    float shellUp = 0.75f;
    float shellSide = 1.0f;
    float shellForward = 0.1f;
    engine::Vec3 shellScale{1.0f};  // a factor on the spent case's own size
    float shellForce = 0.2f;
    float shellRotateUp = 0.25f;
    float shellRotateSide = 0.25f;
    int shellDuration = 5;

    // --- melee ---
    float meleeSwingDelay = 0.0f;
    bool offhandMeleeAttack = false;
    bool meleeIfNoAmmo = false;
    bool allowDownwardMelee = true;
    float offhandMeleeDelay = 0.15f;
    float offhandMeleeRange = 1.5f;
    float offhandMeleeDamage = 100.0f;
    float meleeAttackTime = 0.3f;
    float meleeAnimSpeed = 1.0f;

    // --- projectile and throw ---
    int projectilePoolIndex = 0;
    float projSpawnForward = 0.5f;
    float projectileForce = 0.0f;
    bool pullProjectileForce = false;
    float minimumProjForce = 1.5f;
    float projRotUp = 0.0f;
    float projRotSide = 0.0f;
    float fuseTime = 2.0f;
    bool fireOnRelease = false;
    float maxHoldTime = 3.0f;
    float pullTime = 0.5f;
    float releaseTime = 0.5f;
    float PullAnimSpeed = 1.0f;
    bool doCamPullAnim1 = false;
    bool doCamPullAnim2 = false;
    float CamPullAnim1speed = 1.0f;
    float CamPullAnim2speed = 1.0f;
    bool doCamReleaseAnim1 = false;
    bool doCamReleaseAnim2 = false;
    float CamReleaseAnim1speed = 1.0f;
    float CamReleaseAnim2speed = 1.0f;

    // --- weapon roll ---
    bool doWeaponRoll = true;
    float rollSwayAmt = 30.0f;
    float zoomRollBob = 6.0f;
    float walkRollBob = 1.5f;
    float sprintRollBob = 3.5f;
    float rollSmoothSpeed = 0.15f;
    float strafeRoll = 0.5f;
    float blockRoll = 30.0f;
    float backstabRoll = 30.0f;
    bool zoomIsBlock = false;

    // --- what the store's upgrade levels make of damage, range and magazine ---
    WeaponStats upgrades;

    // --- read by the player kit (aim, zoom) ---
    float zoomFOV = 55.0f;
    float zoomSensitivity = 0.3f;
    bool canZoom = true;
    // Where the aiming component carries the gun, as offsets in metres from where the gun is
    // held (right, up, forward in the view): at the hip, and zoomed, where a gun without a
    // scope is brought up so that its sights sit just under the crosshair.
    float weaponUnzoomXPosition = -0.02f;
    float weaponUnzoomYPosition = 0.0127f;
    float weaponUnzoomZPosition = 0.0f;
    float weaponZoomXPosition = -0.07f;
    float weaponZoomYPosition = 0.032f;
    float weaponZoomZPosition = 0.0f;
};

}  // namespace data
