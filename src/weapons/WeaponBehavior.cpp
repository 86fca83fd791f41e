/*
 * Runs one first-person weapon: on a running frame it turns input and movement flags into pose,
 * reload, throw, melee and fire decisions. Mode changes go as events through Go into state_, which
 * later steps of the same frame read, so their order in Update matters. Trigger and QuickMelee ask
 * for shots; Fire decides whether one goes, times its sound and starts the task that deals the
 * hit. Reloads are tasks too, and their rounds arrive after the wait. Link finds the camera,
 * player and manager that these steps act on.
 */
#include "weapons/WeaponBehavior.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/shooter/Breakable.h"
#include "platform/shooter/CameraControl.h"
#include "platform/shooter/Damageable.h"
#include "platform/shooter/Effects.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/ExplosiveBarrel.h"
#include "platform/shooter/FPSMovement.h"
#include "platform/shooter/FallingObject.h"
#include "platform/shooter/Grenade.h"
#include "platform/shooter/InputControl.h"
#include "platform/shooter/Layers.h"
#include "platform/shooter/Mine.h"
#include "platform/shooter/MouseLook.h"
#include "platform/shooter/ObjectPool.h"
#include "platform/shooter/PlayerController.h"
#include "platform/shooter/WeaponAiming.h"
#include "platform/shooter/WeaponManager.h"
#include "play/MissionEvents.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"
#include "weapons/FinalShotBullet.h"

namespace weapons {

namespace {

namespace math = engine::math;
using engine::Vec3;

// Layer left out of the second ray cast under a water surface.
constexpr int kLiquidExcludedLayer = 18;
// A share of the sprint clip's length. Past it the weapon counts as still too far down for the
// empty click, a fire mode change or the next shot of a burst.
constexpr float kSprintClipThreshold = 0.35f;
// Seconds after the last shot before Update sends ShotSettled.
constexpr float kShootingFlagLifetime = 0.2f;
// Smoothing time in seconds for AngleSmooth; a larger value makes the gun lag further behind
// gunAnglesTarget.
constexpr float kGunAngleSmoothing = 0.14f;
// Seconds after a level load in which Reload gives up at once and InitializeWeapon leaves out its
// draw.
constexpr float kNoReloadAfterLoad = 2.0f;
// Stick deflection, on either axis, above which a sprint blocks the start of a reload.
constexpr float kSprintStickRun = 0.75f;
constexpr const char* kBulletTemplate = "Bullet/Bullet";
// FinalShot gives its bullet this name and HitScanPellet looks for it, so the two must agree or a
// second final shot could start while one is in flight.
constexpr const char* kBulletName = "Bullet";
constexpr const char* kHeadPart = "NeckHead";

// Null for an empty reference as well as for a missing clip, so callers need just one test before
// they use the animation player.
engine::AnimationState* Clip(const engine::Ref<engine::Animation>& anim, std::string_view name) {
    engine::Animation* a = anim.Get();
    return a != nullptr ? a->GetState(name) : nullptr;
}

// Rewinds a clip, sets its speed and fades to it; nothing when the player lacks the clip.
void PlayClip(const engine::Ref<engine::Animation>& anim, std::string_view name, float speed,
              float fade, engine::PlayMode mode = engine::PlayMode::StopSameLayer, int layer = -1) {
    engine::AnimationState* s = Clip(anim, name);
    if (s == nullptr) return;
    // A negative layer leaves the clip on the layer it already has.
    if (layer >= 0) s->SetLayer(layer);
    anim->Rewind(name);
    s->SetSpeed(speed);
    anim->CrossFade(name, fade, mode);
}

// Normalized time 1 is the clip's end, so this puts the clip in its finished pose without playing
// it through.
void SnapToEnd(const engine::Ref<engine::Animation>& anim, std::string_view name) {
    if (engine::AnimationState* s = Clip(anim, name)) s->SetNormalizedTime(1.0f);
}

// The test through Clip also covers an empty reference, which must not be dereferenced for the
// rewind.
void RewindClip(const engine::Ref<engine::Animation>& anim, std::string_view name) {
    if (Clip(anim, name) != nullptr) anim->Rewind(name);
}

// Stays silent when the source or the clip is missing, so a weapon may leave its sounds unset.
void OneShot(const engine::Ref<engine::AudioSource>& source,
             const std::shared_ptr<const engine::AudioClip>& clip, float volume) {
    if (source && clip) source->PlayOneShot(clip, volume);
}

// Eases a colour's red, green and blue towards another; the tint keeps full opacity.
engine::Vec4 EaseColour(const engine::Vec4& from, const engine::Vec4& to, float step) {
    // The step is a distance in colour space and stops exactly on the target. ShadeWeapon relies
    // on that: its test for an unchanged tint comes true once the target is reached.
    return engine::Vec4(math::MoveTowards(Vec3(from), Vec3(to), step), 1.0f);
}

// Goes the short way round. From 350 to 10 degrees the difference is 20, so the goal becomes 370
// and the gun turns 20 degrees on instead of 340 back. The caller keeps the velocity between
// frames, one for each axis.
float AngleSmooth(float current, float target, float& velocity, float dt) {
    float goal = current + math::DeltaAngle(current, target);
    return math::SmoothDamp(current, goal, velocity, kGunAngleSmoothing, dt);
}

}  // namespace

// The strings are separate from the C++ names: renaming one of these methods does not change the
// name it is exposed under.
WeaponBehavior::WeaponBehavior() {
    Expose("InitializeWeapon", &WeaponBehavior::InitializeWeapon);
    Expose("CancelWeaponPull", &WeaponBehavior::CancelWeaponPull);
    Expose("AfterOffhandThrow", &WeaponBehavior::AfterOffhandThrow);
}

// World time in seconds. lastFireTime and nextFireTime run on the audio clock instead, so they
// must not be compared with this.
float WeaponBehavior::now() const {
    return static_cast<float>(world().time().time());
}

// Read from the single activity in state_, so a reload cannot overlap a burst, a pull or a
// release.
bool WeaponBehavior::reloading() const {
    return state_.activity == Activity::Reloading;
}

// Stores the next state first and then carries out the one effect that came with it, on fields
// that live outside state_.
void WeaponBehavior::Go(WeaponEvent event) {
    const WeaponTransition t = Next(state_, event);
    state_ = t.next;
    switch (t.effect) {
        case WeaponEffect::None:
            break;
        case WeaponEffect::Recover:
            // Fire refuses ordinary shots until recoveryTimeAmt has passed from this moment.
            recoveryTime = now();
            break;
        case WeaponEffect::ClearBurstCount:
            // Trigger compares this count with tuning.burstShots, so the next burst must start
            // from zero.
            burstShotsFired = 0;
            break;
    }
}

// Turns a plain true or false into events, so a caller who sets the flag goes through the same
// transitions as the weapon's own code.
void WeaponBehavior::SetMelee(bool on) {
    Go(on ? WeaponEvent::MeleeStart : WeaponEvent::MeleeEnd);
}

// A weapon without a linked player counts as having a living one. The firing part of Update is
// stricter: it needs the component itself and more than zero hit points.
bool WeaponBehavior::playerAlive(float above) const {
    return !FPSPlayerComponent || FPSPlayerComponent->hitPoints >= above;
}

// --- set-up ---

void WeaponBehavior::Awake() {
    // The ten upgradable guns take their figures from the stored levels; a level outside
    // 1..5 (a gun never bought) leaves that one figure at the scene's value.
    if (const data::WeaponStats& stats = tuning.upgrades; stats.weaponNumber != 0) {
        // The R1 fields hold levels, not figures. The figures looked up from those levels go into
        // tuning.
        progress::ProgressStore store(world());
        R1Damage = store.GetInt(progress::key::DamageLevel(stats.weaponNumber));
        R1Range = store.GetInt(progress::key::RangeLevel(stats.weaponNumber));
        R1Bullets = store.GetInt(progress::key::MagazineLevel(stats.weaponNumber));
        if (auto d = stats.DamageAt(R1Damage)) tuning.damage = *d;
        if (auto m = stats.MagazineAt(R1Bullets)) tuning.bulletsPerClip = *m;
        if (auto r = stats.RangeAt(R1Range)) tuning.range = *r;
    }
    // Comes after the upgrades, so both counts follow the upgraded clip size and the weapon starts
    // with a full magazine.
    tuning.bulletsToReload = tuning.bulletsPerClip;
    bulletsLeft = tuning.bulletsPerClip;
}

// Fills the references in order of preference: the camera first, then what its control component
// knows, then the parents, then what the player's controller holds. Start and InitializeWeapon
// both call it, so it has to stay repeatable.
void WeaponBehavior::Link() {
    if (!mainCamera) {
        // The walk does not stop at the first match, so with several tagged ancestors the
        // outermost one wins.
        for (engine::Transform* t = transform().parent(); t != nullptr; t = t->parent())
            if (t->gameObject().CompareTag("MainCamera")) mainCamera = &t->gameObject();
        if (!mainCamera) mainCamera = world().FindWithTag("MainCamera");
    }
    if (engine::GameObject* cam = mainCamera.Get()) {
        CameraControlComponent = cam->GetComponent<shooter::CameraControl>();
        cameraAnimation = cam->GetComponent<engine::Animation>();
        MouseLookComponent = cam->GetComponent<shooter::MouseLook>();
        if (CameraControlComponent) {
            // Copied even when empty; the parent searches below then fill the gap.
            playerObj = CameraControlComponent->playerObj;
            weaponObj = CameraControlComponent->weaponObj;
        }
    }
    if (!playerObj)
        if (auto* p = gameObject().GetComponentInParent<shooter::PlayerController>(true))
            playerObj = &p->gameObject();
    if (!weaponObj)
        if (auto* m = gameObject().GetComponentInParent<shooter::WeaponManager>(true))
            weaponObj = &m->gameObject();
    // This search may return the model's own player, the one with the Fire and Reload clips. It is
    // then dropped below, and the sprint code finds no clip and leaves the animation alone.
    myAnimation = gameObject().GetComponentInChildren<engine::Animation>(true);
    if (weaponMesh) {
        weaponAnimation = weaponMesh->GetComponent<engine::Animation>();
        // The sprint clip sits on the object between the weapon and its model.
        if (myAnimation == weaponAnimation) myAnimation = nullptr;
    }
    if (engine::GameObject* player = playerObj.Get()) {
        FPSPlayerComponent = player->GetComponent<shooter::PlayerController>();
        capsule = player->GetComponent<engine::CharacterController>();
    }
    if (shooter::PlayerController* pc = FPSPlayerComponent.Get()) {
        // Movement, aiming, manager and input are taken from the player whatever they held before,
        // while a mouse look or camera control already found on the camera is kept.
        FPSWalkerComponent = pc->movement;
        IronsightsComponent = pc->aiming;
        PlayerWeaponsComponent = pc->weaponManager;
        InputComponent = pc->input;
        if (!MouseLookComponent) MouseLookComponent = pc->mouseLook;
        if (!CameraControlComponent) CameraControlComponent = pc->cameraControl;
    }
    if (weaponObj) {
        if (!PlayerWeaponsComponent)
            PlayerWeaponsComponent = weaponObj->GetComponent<shooter::WeaponManager>();
        if (!IronsightsComponent)
            IronsightsComponent = weaponObj->GetComponent<shooter::WeaponAiming>();
    }
}

// Picks the sources by their order on the weapon object: 0 for shots, 1 for other sounds, 2 for
// the second shot source. An index past the end gives an empty reference, which the users of these
// sources test for. Reordering the components changes what plays where.
void WeaponBehavior::LinkAudio() {
    aSources.clear();
    if (weaponObj)
        for (engine::AudioSource* s : weaponObj->GetComponents<engine::AudioSource>())
            aSources.emplace_back(s);
    auto at = [&](std::size_t i) {
        return i < aSources.size() ? aSources[i] : engine::Ref<engine::AudioSource>{};
    };
    firefx = at(0);
    otherfx = at(1);
    // The same source as firefx. Shots alternate between it and the third one.
    autoFireAsource1 = at(0);
    autoFireAsource2 = at(2);
    if (firefx) {
        // Scheduled playing uses the source's own clip rather than one passed along, so it has to
        // be set beforehand.
        firefx->SetClip(fireSnd);
        // A blend of zero makes the sound purely two-dimensional, independent of where the source
        // is.
        firefx->SetSpatialBlend(0.0f);
        firefx->SetPanStereo(0.0f);
    }
    if (autoFireAsource2) autoFireAsource2->SetClip(fireSnd);
}

void WeaponBehavior::ReportAmmo() {
    // A weapon that reloads shows what is left to reload from; the others have no spare.
    play::MissionEvents::Of(world()).ReportAmmo(
        {bulletsLeft, tuning.bulletsPerClip,
         tuning.doReload ? std::optional<int>(tuning.ammo) : std::nullopt});
}

// Runs after Awake has set the magazine. Link must come before LinkAudio, which reads weaponObj,
// and before the manager's shade colour and sun are copied.
void WeaponBehavior::Start() {
    // FinalShot writes 1 under this key in the stored progress; starting a weapon puts it back to
    // 0.
    progress::ProgressStore(world()).SetInt(progress::key::kFinalBulletFired, 0);
    ReportAmmo();
    Link();
    if (weaponMesh) {
        weaponMeshInitalPos = weaponMesh->transform().localPosition();
        // Update shrinks the model in third person and needs this scale to bring it back.
        initialWeaponMeshScale = weaponMesh->transform().localScale();
    }
    LinkAudio();
    if (PlayerWeaponsComponent) {
        shadeColor = PlayerWeaponsComponent->shadeColor;
        sunLightObj = PlayerWeaponsComponent->sunLightObj;
    }
    meshRenderers.clear();
    materialList.clear();
    if (weaponMesh)
        for (engine::MeshRenderer* r :
             weaponMesh->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            meshRenderers.emplace_back(r);
            // Keeps the renderer together with its untinted colour. ShadeWeapon multiplies this
            // colour and not the current one, so repeated tints do not pile up. The muzzle flash
            // and the ignored mesh stay out of the shading.
            if (r != ignoreMeshShading.Get() && &r->gameObject() != muzzleFlash.Get())
                materialList.emplace_back(r, r->material().color());
        }
    if (!shotOrigin && muzzleFlash) muzzleFlash->transform().SetLocalRotation(math::kIdentity);
    if (muzzleFlash) muzzleRendererComponent = muzzleFlash->GetComponent<engine::MeshRenderer>();
    if (muzzleLightObj) muzzleLightComponent = muzzleLightObj->GetComponent<engine::Light>();
    // An unarmed weapon has the links and colours it needs by now; the firing figures below stay
    // unset for it.
    if (tuning.unarmed) return;
    if (meleeWeapon()) {
        bulletsLeft = tuning.bulletsPerClip;
    } else {
        if (muzzleRendererComponent) muzzleRendererComponent->SetEnabled(false);
        if (muzzleLightComponent) muzzleLightComponent->SetEnabled(false);
        // The Magazine is a copy built from the fields, so a change to it counts once it is
        // written back.
        Magazine m = magazine();
        m.ClampLeft();
        bulletsLeft = m.left;
    }
    // Opacity lost by the flash per second. A flash starts between 0.4 and 0.5, so at 6.5 it is
    // gone within about 0.08 seconds, at 3.5 within 0.14 and at 2 within 0.25.
    muzzleFlashReduction = tuning.projectileCount >= 2 ? 2.0f : tuning.semiAuto ? 3.5f : 6.5f;
    // The second ray starts on the water surface itself. With the water layer left in, it could
    // strike that surface again instead of what lies below.
    liquidMask = tuning.bulletMask & ~engine::LayerBit(kLiquidExcludedLayer) &
                 ~engine::LayerBit(shooter::layers::kWater);
    // Puts the last shot a second before time zero, so a fire rate under one second does not hold
    // back the first shot in slow motion.
    shootStartTime = -1.0f;
    shotSpreadAmt = tuning.shotSpread;
    gunAngles = gunAnglesTarget;
    // The model's resting roll, from which LateUpdate measures how far it has to turn back.
    if (weaponMesh) initialRollAngle = weaponMesh->transform().localEulerAngles().z;
    transform().SetLocalRotation(math::Euler(gunAngles));
    auto speed = [](const engine::Ref<engine::Animation>& a, std::string_view n, float s) {
        if (engine::AnimationState* st = Clip(a, n)) st->SetSpeed(s);
    };
    // A negative speed runs the clip back towards its start, the raised pose. SprintClip sets its
    // own speed whenever it plays the clip.
    speed(myAnimation, "RifleSprinting", -1.5f);
    if (tuning.PistolSprintAnim) speed(myAnimation, "PistolSprinting", -1.5f);
    speed(weaponAnimation, "Fire", tuning.fireAnimSpeed);
    speed(weaponAnimation, "Ready", tuning.readyAnimSpeed);
    speed(weaponAnimation, "Reload", tuning.reloadAnimSpeed);
    // Fire turns silentShots on for a melee blow and restores this value with the next ordinary
    // shot.
    initialSilentShots = tuning.silentShots;
    Magazine m = magazine();
    m.ClampReserve(tuning.maxAmmo);
    tuning.ammo = m.reserve;
    // The clamp needs a lower bound no greater than the upper one, so bulletsPerClip must not be
    // negative.
    tuning.bulletsToReload = std::clamp(tuning.bulletsToReload, 0, tuning.bulletsPerClip);
    // Seconds that Fire waits after a Recover effect before it accepts an ordinary shot.
    recoveryTimeAmt = tuning.PistolSprintAnim ? 0.2f : 0.4f;
}

// The charge goes together with the pull. Left over, it would give the next throw a head start,
// and QuickMelee would refuse blows because it asks for a charge of zero.
void WeaponBehavior::CancelWeaponPull() {
    Go(WeaponEvent::PullCancel);
    fireHoldTimer = 0.0f;
    fireHoldMult = 0.0f;
}

// Just leaves a mark. The next InitializeWeapon that gets as far as the draw uses it once: it
// scales the ready time and leaves out the ready sound and clip.
void WeaponBehavior::AfterOffhandThrow() {
    isOffhandThrow = true;
}

// Makes this the active weapon. Zoom, sensitivity and the reload callback live in player
// components that the weapons share, so they are handed over again here. The draw itself, from
// StopReload on, runs just during a switch.
void WeaponBehavior::InitializeWeapon() {
    Link();
    LinkAudio();
    CancelWeaponPull();
    ShowHeldModel(true);
    // Fire treats a longer gap than this as a pause and restarts its schedule, so it has to follow
    // the fire rate.
    tuning.firingPauseMinimumTime = tuning.fireRate;
    if (shooter::PlayerController* pc = FPSPlayerComponent.Get()) {
        pc->zoomFov = tuning.zoomFOV;
        pc->canZoom = tuning.canZoom;
    }
    if (MouseLookComponent) MouseLookComponent->zoomSensitivity = tuning.zoomSensitivity;
    if (IronsightsComponent && aimPivot)
        IronsightsComponent->Carry(*aimPivot,
                                   Vec3{tuning.weaponUnzoomXPosition, tuning.weaponUnzoomYPosition,
                                        tuning.weaponUnzoomZPosition},
                                   Vec3{tuning.weaponZoomXPosition, tuning.weaponZoomYPosition,
                                        tuning.weaponZoomZPosition});
    shooter::FPSMovement* mv = FPSWalkerComponent.Get();
    if (mv != nullptr) {
        // The drawn weapon answers a reload pressed while sprinting.
        engine::Ref<WeaponBehavior> self(this);
        // The captured reference is tested when the callback runs, so it answers false once this
        // weapon is gone. The next weapon to be initialised replaces it.
        mv->checkForReload = [self] { return self && self->CheckForReload(); };
    }
    // For a weapon that does not reload, ammo is the whole supply, so at zero there is nothing
    // left to hold.
    if (!tuning.unarmed && !tuning.doReload && !tuning.nonReloadWeapon && tuning.ammo <= 0 &&
        mv != nullptr)
        mv->hideWeapon = true;
    if (tuning.unarmed) return;
    // A weapon without reload and without ammo is not drawn, unless it has a swing delay and so
    // can strike without rounds.
    if (tuning.ammo <= 0 && !tuning.doReload && !(tuning.meleeSwingDelay > 0.0f)) return;
    if (world().time().timeSinceLevelLoad() <= kNoReloadAfterLoad) return;
    if (!PlayerWeaponsComponent || !PlayerWeaponsComponent->switching) return;
    StopReload();
    // Start of the draw. Trigger lets a burst go on once readyTimeAmt has passed from here.
    startTime = now();
    gunAngles = gunAnglesTarget;
    transform().SetLocalRotation(math::Euler(gunAngles));
    if (tuning.fireOnRelease || tuning.bulletsPerClip != tuning.bulletsToReload) {
        if (weaponAnimation) weaponAnimation->SetPlayAutomatically(true);
        SnapToEnd(weaponAnimation, "Ready");
        SnapToEnd(weaponAnimation, "Fire");
    }
    if (isOffhandThrow) {
        readyTimeAmt = tuning.readyTime * tuning.offhandThrowReadyMod;
        isOffhandThrow = false;
        return;
    }
    readyTimeAmt = tuning.readyTime;
    if (otherfx) otherfx->SetVolume(1.0f);
    OneShot(otherfx, readySnd, 1.0f);
    if (!PlayerWeaponsComponent->offhandThrowActive)
        PlayClip(weaponAnimation, "Ready", tuning.readyAnimSpeed, 0.35f);
}

void WeaponBehavior::OnDisable() {
    // A weapon put away in the middle of its reload must not leave the shared flag set.
    if (!IsTaskRunning(reloadTask_)) return;
    // Ends the reload in both places that record it, the aiming component and state_, without
    // filling the magazine.
    if (IronsightsComponent) IronsightsComponent->reloading = false;
    Go(WeaponEvent::ReloadEnd);
}

// --- the per-frame step ---

void WeaponBehavior::Update() {
    // Comes before the frame's own steps, so a round spent by them shows in the next frame's
    // report.
    ReportAmmo();
    engine::Time& time = world().time();
    float dt = time.deltaTime();
    shooter::FPSMovement* mv = FPSWalkerComponent.Get();
    shooter::InputControl* in = InputComponent.Get();
    shooter::CameraControl* cam = CameraControlComponent.Get();
    if (time.timeScale() > 0.0f && dt > 0.0f) {
        if (mv != nullptr) {
            horizontal = mv->inputX;
            vertical = mv->inputY;
        }
        if (engine::GameObject* camObj = mainCamera.Get()) {
            engine::Transform* parent = transform().parent();
            // The parent's forward is used because this object's own rotation carries gunAngles.
            // The twenty units cancel out when normalised: the result is the unit forward.
            Vec3 fwd = parent != nullptr ? parent->forward() : transform().forward();
            Vec3 origin = camObj->transform().position();
            weaponLookDirection = math::NormalizedOrZero((origin + fwd * 20.0f) - origin);
        }
        if (cam != nullptr && weaponMesh) {
            if (cam->thirdPerson && !thirdpersonState) {
                // Scaled down rather than disabled, so the model and its animation stay active.
                // thirdpersonState makes the change happen once per switch of view.
                weaponMesh->transform().SetLocalScale(Vec3{0.001f});
                thirdpersonState = true;
            } else if (!cam->thirdPerson && thirdpersonState) {
                weaponMesh->transform().SetLocalScale(initialWeaponMeshScale);
                thirdpersonState = false;
            }
        }
        if (!tuning.doReload && !tuning.nonReloadWeapon && tuning.ammo < 1 && mv != nullptr)
            mv->hideWeapon = true;
        ShadeWeapon(dt);
        // Clears the random turn MuzzFlash gave the last flash, so that turns do not add up from
        // shot to shot.
        if (!shotOrigin && muzzleFlash) muzzleFlash->transform().SetLocalRotation(math::kIdentity);
        if (armed() && playerAlive(1.0f)) {
            if (tuning.doReload && !inMelee()) {
                bool fireHeld = in != nullptr && in->fireHold;
                // Hiding the weapon breaks off a reload, and so does a moving sprint, unless
                // reloading while sprinting is allowed, the sprint is cancelled or fire is held.
                // As long as this holds, the automatic reload is not tried either.
                bool interrupt = mv != nullptr &&
                                 (mv->hideWeapon ||
                                  (mv->sprintActive && mv->moving && !mv->reloadWhileSprinting &&
                                   !mv->cancelSprint && !fireHeld));
                if (interrupt)
                    InterruptReload();
                else
                    EmptyMagazineReload();
            }
            if (mv != nullptr && mv->hideWeapon) {
                CancelWeaponPull();
                hideAnimState = true;
                if (mv->lowerGunForClimb) {
                    if (IronsightsComponent)
                        IronsightsComponent->climbOffset = meleeWeapon() ? -1.4f : -0.4f;
                    Go(WeaponEvent::Lower);
                } else {
                    // The weapon is raised for the state's sake while hidden; sprintReloadState
                    // stays as it is, because the pose rule did not bring the weapon up.
                    LeaveSprintPose(false);
                }
            } else {
                if (hideAnimState) {
                    // Coming back from hiding, the Ready clip is put at its end and faded in
                    // within a millisecond, so the weapon appears already drawn.
                    if (engine::Animation* a = weaponAnimation.Get(); a && a->HasClip("Ready")) {
                        SnapToEnd(weaponAnimation, "Ready");
                        a->CrossFade("Ready", 0.001f, engine::PlayMode::StopAll);
                    }
                    hideAnimState = false;
                }
                if (IronsightsComponent) IronsightsComponent->climbOffset = 0.0f;
                DecideSprintPose();
            }
            EmptyClick();
            FireModeSwitch();
            // A pause ends the recoil build-up. With a fire rate of 0.1 the count of shots in a
            // row falls to zero 0.3 seconds after the last one, and spray growth starts afresh.
            if (SinceLastShot() > tuning.fireRate + 0.2f) bulletsJustFired = 0;
            // Runs after the pose has been decided, because it follows raised().
            SprintClip();
        }
    }
    // The pitch follows the time scale, so slow motion lowers the sounds. It is set before the
    // return below so that a pause brings it to zero too.
    float scale = time.timeScale();
    if (otherfx) otherfx->SetPitch(scale);
    if (firefx) firefx->SetPitch(firePitch * scale);
    if (autoFireAsource1) autoFireAsource1->SetPitch(firePitch * scale);
    if (autoFireAsource2) autoFireAsource2->SetPitch(firePitch * scale);
    if (scale <= 0.0f) return;
    if (armed() && FPSPlayerComponent && FPSPlayerComponent->hitPoints > 0.0f) {
        // The order counts. PullAndThrow can make a throw due and QuickMelee can start a blow, and
        // Trigger has to see both in the same frame: it fires the one and holds ordinary fire
        // during the other.
        FadeMuzzle();
        if (tuning.doReload) ReloadButton();
        PullAndThrow();
        QuickMelee();
        Trigger();
        if (SinceLastShot() > kShootingFlagLifetime) Go(WeaponEvent::ShotSettled);
    }
    if (armed() && !playerAlive(1.0f)) {
        if (weaponAnimation && weaponAnimation->HasClip("Fire")) weaponAnimation->Stop("Fire");
        // With the player dead, a throw that was due will not be made, so the manager's off-hand
        // flag is cleared here.
        if (throwDue()) {
            if (weaponAnimation && weaponAnimation->HasClip("Pull")) weaponAnimation->Stop("Pull");
            if (PlayerWeaponsComponent) PlayerWeaponsComponent->offhandThrowActive = false;
        }
    }
    if (armed() && dt > 0.0f) {
        for (int i = 0; i < 3; ++i)
            gunAngles[i] = AngleSmooth(gunAngles[i], gunAnglesTarget[i], gunAngleVel[i], dt);
        transform().SetLocalRotation(math::Euler(gunAngles));
    }
    if (useLight) WeaponLight();
}

// Eases a tint between white and shadeColor and multiplies it into the recorded base colours.
// Without a sun object or a camera the tint returns to white.
void WeaponBehavior::ShadeWeapon(float dt) {
    const engine::Vec4 white{1.0f};
    engine::Vec4 before = smoothedColor;
    if (shadeWeapon && sunLightObj && mainCamera) {
        if (now() - lastUpdate > updateInterval) {
            lastUpdate = now();
            engine::Transform& c = mainCamera->transform();
            Vec3 probe = c.position() - c.up() * 0.25f;
            // A collider between a point just under the camera and the sun means shade. In manual
            // mode shaded keeps the value it was given from elsewhere.
            if (!manualShadingMode)
                shaded = bool(engine::PhysicsWorld::Of(world()).Linecast(
                    probe, sunLightObj->transform().position(), tuning.bulletMask));
        }
        // Five units of colour per second: from white to a mid grey of 0.5 the distance is about
        // 0.87, so the change takes some 0.17 seconds. Red alone decides whether there is still a
        // way to go into the shade.
        if (shaded && smoothedColor.r > shadeColor.r)
            smoothedColor = EaseColour(smoothedColor, shadeColor, 5.0f * dt);
        else if (!shaded)
            smoothedColor = EaseColour(smoothedColor, white, 5.0f * dt);
    } else {
        shaded = false;
        smoothedColor = EaseColour(smoothedColor, white, 5.0f * dt);
    }
    if (smoothedColor == before) return;  // nothing to write once the tint has settled
    for (auto& [renderer, base] : materialList)
        if (engine::MeshRenderer* r = renderer.Get()) r->material().SetColor(base * smoothedColor);
}

void WeaponBehavior::SwitchLight(bool on) {
    if (lightConeMesh) lightConeMesh->SetEnabled(on);
    if (spot) spot->SetEnabled(on);
    if (point) point->SetEnabled(on);
}

void WeaponBehavior::WeaponLight() {
    if (spot && lightBaseObj) {
        engine::Quat facing = lightBaseObj->transform().rotation();
        // Multiplied on the right, so the half turn is about the lamp base's own up axis and not
        // the world's.
        if (flipLightFacing) facing = facing * math::AngleAxis(180.0f, math::kUp);
        spot->transform().SetRotation(facing);
    }
    shooter::InputControl* in = InputComponent.Get();
    // With useZoomSwitch the zoom press toggles the light as well as the flashlight key.
    if (in == nullptr || !(in->flashlightPress || (useZoomSwitch && in->zoomPress))) return;
    if (otherfx) otherfx->SetVolume(1.0f);
    OneShot(otherfx, noammoSnd, 1.0f);
    lightOn = !lightOn;
    SwitchLight(lightOn);
}

void WeaponBehavior::DecideSprintPose() {
    shooter::FPSMovement* mv = FPSWalkerComponent.Get();
    shooter::InputControl* in = InputComponent.Get();
    // Zooming with a melee weapon does not count here, so it does not keep that weapon raised.
    bool zoomedGun = FPSPlayerComponent && FPSPlayerComponent->zoomed && !meleeWeapon();
    bool lowered = false;
    if (mv != nullptr) {
        bool fireHeld = in != nullptr && in->fireHold;
        // With sprintForwardOnly just the forward axis counts as moving, except when prone, where
        // sideways crawling counts too.
        bool moving = (mv->sprintForwardOnly ? vertical != 0.0f : mv->moving) ||
                      (mv->prone && horizontal != 0.0f);
        // Each clause can keep the weapon up by itself: a reload not allowed in a sprint, a
        // crouch, a zoomed gun, a jump, a fall of more than 0.75 or held fire. Prone is exempt
        // from the fire clause, so crawling lowers the weapon even with fire held.
        lowered = (mv->sprintActive || mv->prone) && (!reloading() || mv->reloadWhileSprinting) &&
                  !mv->crouched && !zoomedGun && !mv->cancelSprint &&
                  (mv->grounded || !mv->jumping) && mv->fallDistance <= 0.75f &&
                  (!fireHeld || mv->prone) && moving;
    }
    if (lowered) {
        Go(WeaponEvent::Lower);
    } else {
        LeaveSprintPose(true);
    }
}

// Comes round on frame after frame while the weapon is up, so a repeated Raise has to change
// nothing. Were it to give Recover each time, recoveryTime would keep moving on and Fire would
// keep refusing.
void WeaponBehavior::LeaveSprintPose(bool fromPoseRule) {
    Go(WeaponEvent::Raise);
    if (fromPoseRule) sprintReloadState = false;
}

void WeaponBehavior::EmptyClick() {
    shooter::InputControl* in = InputComponent.Get();
    if (in != nullptr && in->fireHold) {
        // cantFireState is a latch: the click sounds once and needs fire to be let go before it
        // can sound again. With meleeIfNoAmmo the press starts a blow instead.
        if (cantFireState && raised() && tuning.doReload && magazine().dry() &&
            !tuning.meleeIfNoAmmo && SprintNormalizedTime() < kSprintClipThreshold) {
            if (otherfx) otherfx->SetVolume(1.0f);
            OneShot(otherfx, noammoSnd, 1.0f);
            cantFireState = false;
            Go(WeaponEvent::ShotSettled);
        }
    } else {
        // Letting go of fire clears the underwater hold that Fire set, so a due throw may be tried
        // again.
        waterFireState = false;
        cantFireState = true;
    }
}

// Gives 0 when there is no sprint clip, so a weapon without one passes the threshold tests as
// fully raised.
float WeaponBehavior::SprintNormalizedTime() const {
    engine::AnimationState* s =
        Clip(myAnimation, tuning.PistolSprintAnim ? "PistolSprinting" : "RifleSprinting");
    return s != nullptr ? s->normalizedTime() : 0.0f;
}

void WeaponBehavior::FireModeSwitch() {
    shooter::InputControl* in = InputComponent.Get();
    bool pressed = in != nullptr && in->fireModePress;
    if (!pressed) {
        // The button has to be let go before another change is accepted; otherwise holding it
        // would run through the modes frame by frame.
        fireModeState = true;
        return;
    }
    if (!fireModeState || !raised() || reloading() ||
        SprintNormalizedTime() >= kSprintClipThreshold)
        return;
    Go(WeaponEvent::FireModeSwitch);
    if (!tuning.fireModeSelectable) return;
    bool pellets = tuning.projectileCount > 1;
    // With burstAndAuto the modes go round from single to burst to automatic and back to single.
    // Without it burstFire keeps its set value, and the button swaps single fire with whichever of
    // the other two that value means.
    if (tuning.semiAuto) {
        tuning.semiAuto = false;
        if (tuning.burstAndAuto) tuning.burstFire = true;
        muzzleFlashReduction = pellets ? 2.0f : 6.5f;
    } else {
        if (tuning.burstAndAuto && tuning.burstFire)
            tuning.burstFire = false;
        else
            tuning.semiAuto = true;
        muzzleFlashReduction = pellets ? 2.0f : 3.5f;
    }
    fireModeState = false;
    if (otherfx) otherfx->SetVolume(1.0f);
    OneShot(otherfx, noammoSnd, 1.0f);
}

void WeaponBehavior::SprintClip() {
    shooter::FPSMovement* mv = FPSWalkerComponent.Get();
    engine::Animation* anim = myAnimation.Get();
    const char* name = tuning.PistolSprintAnim ? "PistolSprinting" : "RifleSprinting";
    float clipSpeed = tuning.PistolSprintAnim ? 4.0f : 2.0f;
    engine::AnimationState* s = Clip(myAnimation, name);
    // The clip plays forwards to lower the weapon and backwards to raise it. sprintAnimState
    // remembers the direction last started, so the fade begins once per change and not on every
    // frame.
    bool out = raised() || mv == nullptr || mv->hideWeapon || mv->crouched || mv->risingFromProne ||
               reloading() || mv->cancelSprint || !mv->moving;
    bool switching = PlayerWeaponsComponent && PlayerWeaponsComponent->switching;
    if (out) {
        if (!sprintAnimState) return;
        if (PlayerWeaponsComponent) PlayerWeaponsComponent->sprintSwitchTime = now();
        if (s != nullptr) {
            // Normalized time can run on past the end while the clip holds its last pose. From 1.8
            // played backwards, the weapon would stay down for another 0.8 of the clip; capped at
            // 1 it moves at once.
            s->SetNormalizedTime(std::min(s->normalizedTime(), 1.0f));
            s->SetSpeed(-clipSpeed);
            anim->CrossFade(name, 0.35f);
        }
        sprintAnimState = false;
    } else if (!sprintAnimState) {
        if (PlayerWeaponsComponent) PlayerWeaponsComponent->sprintSwitchTime = now();
        if (s != nullptr) {
            // The same in the other direction: played backwards, the time can drop below zero and
            // would delay the lowering.
            s->SetNormalizedTime(std::max(s->normalizedTime(), 0.0f));
            s->SetSpeed(clipSpeed);
            anim->CrossFade(name, 0.35f);
        }
        sprintAnimState = true;
        if (switching && reloading() && weaponAnimation && weaponAnimation->HasClip("Reload"))
            weaponAnimation->CrossFade("Reload", 0.35f);
    }
}

void WeaponBehavior::Trigger() {
    shooter::InputControl* in = InputComponent.Get();
    bool fireHeld = in != nullptr && in->fireHold;
    // A throwing weapon fires when its throw falls due, not while the button is down.
    bool active = tuning.fireOnRelease ? (throwDue() && !waterFireState) : (fireHeld && !inMelee());
    // A press in burst mode asks for a burst; it becomes one only if it may go out now.
    bool asked = false;
    if (!active) {
        burstHold = false;
        semiState = false;
    } else if (tuning.semiAuto) {
        if (!semiState) {
            Fire();
            // Set after the call, because Fire refuses a single-shot weapon whose semiState is
            // already on. A press that Fire turns down is used up as well and must be repeated.
            semiState = true;
        }
    } else if (tuning.burstFire) {
        if (state_.activity != Activity::Burst && !burstHold) {
            asked = true;
            // Ties one burst to one press: the button must be released before the next can be
            // asked for.
            if (burstShotsFired < tuning.burstShots) burstHold = true;
        }
    } else {
        Fire();
    }
    if (!(state_.activity == Activity::Burst || asked) || !tuning.burstFire) return;
    bool switching = PlayerWeaponsComponent && PlayerWeaponsComponent->switching;
    bool mayGoOn = raised() && !reloading() && !switching &&
                   SprintNormalizedTime() <= kSprintClipThreshold &&
                   now() >= startTime + readyTimeAmt;
    if (mayGoOn) {
        // FireOneShot counts the shots. In a burst of three, Fire is asked again frame by frame
        // and its own timing spaces the shots; the first frame that finds a count of three ends
        // the burst.
        if (burstShotsFired >= tuning.burstShots) {
            Go(WeaponEvent::BurstEnd);
        } else {
            if (asked) Go(WeaponEvent::BurstStart);
            Fire();
        }
    } else {
        // Kept from going on, the burst ends; the shot it owed is still asked for, and the
        // gate refuses it unless a throw or a blow lets it through.
        Go(WeaponEvent::BurstEnd);
        if (tuning.burstShots > 0) Fire();
    }
}

// --- firing ---

void WeaponBehavior::Fire() {
    shooter::CameraControl* cam = CameraControlComponent.Get();
    shooter::FPSMovement* mv = FPSWalkerComponent.Get();
    // Even an attempt that is refused further down brings the view back to first person.
    if (cam != nullptr && cam->thirdPerson) cam->SetThirdPerson(false);
    const bool melee = inMelee();
    if (!melee) {
        // A reloading weapon fires from its magazine, the others straight from ammo. A quick melee
        // blow skips both tests, as it uses no rounds.
        if (tuning.doReload ? magazine().empty() : tuning.ammo <= 0) return;
        if (tuning.semiAuto && semiState) return;
    }
    if (cam != nullptr && cam->rotating) return;
    if (mv != nullptr && mv->holdingBreath && !melee &&
        (!tuning.fireableUnderwater || mv->lowerGunForSwim)) {
        // The dry click sounds once per press. waterFireState makes Trigger hold back a due throw
        // until EmptyClick sees the button released.
        if (cantFireState) {
            if (otherfx) otherfx->SetVolume(1.0f);
            OneShot(otherfx, noammoSnd, 1.0f);
            waterFireState = true;
            cantFireState = false;
        }
        return;
    }
    if (reloading() && tuning.doReload && !melee) return;
    bool switching = PlayerWeaponsComponent && PlayerWeaponsComponent->switching;
    const bool release = throwDue();
    // A due throw or a blow may go with the weapon lowered or during a switch, and it skips the
    // recovery wait below. It still has to pass ready().
    if (!((raised() && !switching) || release || melee)) return;
    if (!release && !melee && !(now() > recoveryTime + recoveryTimeAmt)) return;
    if (!ready()) return;

    // The shot clock runs on the audio clock so the sound can be scheduled to the sample.
    engine::Time& time = world().time();
    double dsp = time.audioTime();
    // With a fire rate of 0.1, a scheduling time of 0.05 and the last shot scheduled for 10.00, a
    // call at 10.06 is refused here and one at 10.08 or just after passes. Its sound is then
    // scheduled for 10.10, so the spacing does not depend on the frame rate.
    if (lastFireTime + 0.8 * tuning.fireRate > dsp) return;
    // After a pause the schedule starts again from now. Otherwise nextFireTime would lie far in
    // the past and a row of shots would go out to catch up with it.
    if (dsp > lastFireTime + tuning.firingPauseMinimumTime) nextFireTime = dsp;
    // The audio clock does not slow down with the game, so in slow motion the game clock must also
    // have moved on by a full fire rate.
    if (time.timeScale() < 1.0f && !(now() > shootStartTime + tuning.fireRate)) return;
    if (!(dsp > nextFireTime - tuning.schedulingTime)) return;

    // A slight random pitch makes repeated shots differ; Update applies it to the sources together
    // with the time scale.
    firePitch = world().random().Range(0.96f, 1.0f);
    if (melee) {
        OneShot(firefx, meleeSnd, tuning.fireVol);
        tuning.silentShots = true;
    } else {
        // A scheduled start fits just when game and audio time run at the same speed; otherwise
        // the shot sounds at once.
        if (time.timeScale() == 1.0f)
            PlayerAltAutoFireSources(nextFireTime);
        else
            OneShot(firefx, fireSnd, tuning.fireVol);
        tuning.silentShots = initialSilentShots;
    }
    // Records the scheduled time and not the time of the call, so small delays between frames do
    // not add up to a slower rate.
    lastFireTime = nextFireTime;
    nextFireTime += tuning.fireRate;
    ++shotsFired_;
    bool gunShot = !meleeWeapon() && !melee;
    // One task at a time: a blow still waiting for its swing delay is dropped when the next shot
    // starts.
    if (shotTask_.valid()) StopTask(shotTask_);
    shotTask_ = StartTask(FireOneShot());
    StopReload();
    if (gunShot) {
        MuzzFlash();
        if (tuning.spawnShell) shellTask_ = StartTask(SpawnShell());
        ++bulletsJustFired;
    }
    // While the player carries an object, the shot leaves shootStartTime and the state untouched.
    if (mv == nullptr || !mv->holdingObject) {
        shootStartTime = now();
        Go(WeaponEvent::Shot);
    }
}

void WeaponBehavior::PlayerAltAutoFireSources(double playTime) {
    // Two sources take turns so that one shot's tail is not cut off by the next.
    for (engine::AudioSource* s : {firefx.Get(), autoFireAsource2.Get()})
        if (s != nullptr && s->clip() != fireSnd) s->SetClip(fireSnd);
    engine::AudioSource* source =
        curAutofireAsource ? autoFireAsource1.Get() : autoFireAsource2.Get();
    // With no second source its turn falls to firefx, and consecutive shots share that source.
    if (source == nullptr) source = firefx.Get();
    if (source != nullptr) {
        source->SetVolume(tuning.fireVol);
        source->PlayScheduled(playTime);
    }
    curAutofireAsource = !curAutofireAsource;
}

// Carries out one shot or blow as a task. The gun path has no wait, while a blow waits out its
// swing, so the hit comes that much later than the animation's start.
engine::Task WeaponBehavior::FireOneShot() {
    // Kept for the whole task, because the melee state may end while the waits below are running.
    bool quickMelee = inMelee();
    shooter::FPSMovement* mv = FPSWalkerComponent.Get();
    if (quickMelee && mv != nullptr && mv->sprintActive) co_await engine::WaitSeconds(0.15f);
    hitCount = 0;
    bool swing = meleeWeapon() || quickMelee;
    if (swing) {
        bool backstab = FPSPlayerComponent && FPSPlayerComponent->canBackstab;
        // A melee weapon swings left and right in turn; a backstab takes the right swing whichever
        // is next. A quick blow has its own clip and does not change the turn.
        if ((!swingSide && !backstab) || quickMelee) {
            PlayClip(cameraAnimation, "CameraMeleeSwingLeft", 1.6f, 0.35f);
            if (!quickMelee) {
                PlayClip(weaponAnimation, "MeleeSwingLeft", tuning.fireAnimSpeed, 0.1f);
                swingSide = true;
            } else {
                PlayClip(weaponAnimation, "Melee", tuning.meleeAnimSpeed, 0.1f);
            }
        } else {
            PlayClip(cameraAnimation, "CameraMeleeSwingRight", 1.7f, 0.35f);
            PlayClip(weaponAnimation, "MeleeSwingRight", tuning.fireAnimSpeed, 0.1f);
            swingSide = false;
        }
        co_await engine::WaitSeconds(quickMelee ? tuning.offhandMeleeDelay
                                                : tuning.meleeSwingDelay);
    } else {
        if (tuning.useWeaponKick)
            PlayClip(weaponAnimation, "Fire", tuning.fireAnimSpeed, tuning.fireAnimFadeSpeed);
        // One round per shot, whatever the number of pellets.
        SpendRound();
        if (tuning.burstFire) ++burstShotsFired;
    }
    // Marks the shot and not the pellet: a blast that strikes an enemy with eight pellets adds one
    // to enemyHits_, so the figure can be set against shotsFired_.
    shotStruckEnemy_ = false;
    for (int pellet = 0; pellet < tuning.projectileCount; ++pellet) {
        direction = SprayDirection();
        if (swing) {
            MeleeSweep(quickMelee);
            // A quick blow makes a single sweep, even with a weapon that fires several pellets.
            if (quickMelee) break;
        } else if (tuning.projectilePoolIndex == 0) {
            // Pool index 0 stands for a weapon that traces rays, so a projectile pool has to use
            // another index.
            HitScanPellet();
        } else {
            LaunchProjectile();
        }
    }
    if (shotStruckEnemy_) ++enemyHits_;
    // The round has left along the line the reticle showed when the trigger fired; only now
    // does the kick turn the view. Kicked first, a sniper's round would go a degree high.
    if (!swing && tuning.useWeaponKick) WeaponKick();
}

float WeaponBehavior::AimSpread() {
    bool zoomed = FPSPlayerComponent && FPSPlayerComponent->zoomed;
    bool selectedSingle = tuning.fireModeSelectable && tuning.semiAuto;
    bool crouched = FPSWalkerComponent && FPSWalkerComponent->crouched;
    shotSpreadAmt = recoil().Spread(zoomed && !meleeWeapon(), selectedSingle, crouched);
    return shotSpreadAmt;
}

// Built afresh from tuning on each call, so a changed figure counts at once. The values go in by
// position, so their order must match what Recoil expects.
Recoil WeaponBehavior::recoil() const {
    return Recoil{tuning.kickUp,
                  tuning.kickSide,
                  tuning.useRecoilIncrease,
                  tuning.shotsBeforeRecoil,
                  tuning.viewKickIncrease,
                  tuning.aimDirRecoilIncrease,
                  tuning.shotSpread,
                  tuning.viewClimbUp,
                  tuning.viewClimbSide,
                  tuning.viewClimbRight};
}

// A snapshot by value. Whoever changes it has to write left and reserve back, as FillMagazine
// does.
Magazine WeaponBehavior::magazine() const {
    return Magazine{bulletsLeft, tuning.bulletsPerClip, tuning.ammo};
}

float WeaponBehavior::SprayGrowth() const {
    return recoil().SprayGrowth(bulletsJustFired);
}

Vec3 WeaponBehavior::SprayDirection() {
    float amount = SprayGrowth() * AimSpread();
    engine::Random& random = world().random();
    // Maps a random value from 0 to 1 onto plus to minus amount. With an amount of 0.05 the ray
    // strays up to about 2.9 degrees on each axis. The vector is slightly longer than one unit and
    // is not normalised here.
    float x = amount * (1.0f - 2.0f * random.Value());
    float y = amount * (1.0f - 2.0f * random.Value());
    return transform().TransformDirection(Vec3{x, y, 1.0f});
}

Vec3 WeaponBehavior::CameraPosition() const {
    return mainCamera ? mainCamera->transform().position() : transform().position();
}

shooter::Effects* WeaponBehavior::SceneEffects() {
    if (!effects_) effects_ = shooter::Effects::Of(world());
    return effects_.Get();
}

void WeaponBehavior::HitScanPellet() {
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world());
    bool freeAim = MouseLookComponent && MouseLookComponent->freeAim;
    Vec3 origin = CameraPosition();
    // The sum of two roughly unit vectors, so about two units long. It is normalised for the
    // free-aim ray but goes to HitObject as it is, where its length scales the push on the struck
    // body.
    Vec3 along = weaponLookDirection + direction;
    Vec3 ray = math::NormalizedOrZero(freeAim ? along : direction);
    engine::RaycastHit hit = physics.Raycast(origin, ray, tuning.range, tuning.bulletMask);
    if (hit) {
        engine::GameObject& struck = hit.collider->gameObject();
        if (struck.layer() == shooter::layers::kEnemy) shotStruckEnemy_ = true;
        progress::ProgressStore store(world());
        // Killed enemies are subtracted from the stored total: with 12 enemies and 11 killed, the
        // one struck now is the last.
        bool lastEnemy = store.GetInt(progress::key::kTotalEnemies) -
                             store.GetInt(progress::key::kEnemyKilled) ==
                         1;
        // The final shot is for the one still standing, not for a body that fell before it
        // and is still to be counted, nor for one lying on the ground.
        const shooter::Damageable* target = shooter::FindDamageable(struck);
        // An object without a damageable part counts as living.
        const bool living = target == nullptr || !target->fallen();
        if (struck.layer() == shooter::layers::kEnemy && lastEnemy && living &&
            world().Find(kBulletName) == nullptr)
            FinalShot(hit, along);
        else
            HitObject(hit, along, false);
        if (struck.CompareTag("Water")) {
            // The second ray starts where the first met the water and has the full range again.
            // What it strikes takes damage but shows no impact effects.
            engine::RaycastHit below = physics.Raycast(hit.point, math::NormalizedOrZero(direction),
                                                       tuning.range, liquidMask);
            if (below) HitObject(below, along, true);
        }
    }
    if (tuning.useTracers && mainCamera) {
        if (shooter::Effects* effects = SceneEffects()) {
            engine::Transform& c = mainCamera->transform();
            Vec3 start = c.position() + c.right() * tuning.tracerOffset.x +
                         c.up() * tuning.tracerOffset.y + c.forward() * tuning.smokeForward +
                         weaponLookDirection * tuning.tracerOffset.z;
            effects->BulletTracers(along, start, tuning.tracerDist, tuning.tracerSwimDist, true);
        }
    }
}

// Hands the last enemy over to a bullet object in place of a direct hit; damage is not applied
// here on that path. Without a template or an instance it falls back to HitObject, so the shot is
// not lost.
void WeaponBehavior::FinalShot(const engine::RaycastHit& hit, const Vec3& along) {
    engine::GameObject& struck = hit.collider->gameObject();
    hitLocation = &struck;
    if (!world().resources().Has(kBulletTemplate)) {
        // Without the bullet camera in this scene the last enemy is hit like any other.
        if (!bulletTemplateMissingLogged_) {
            world().log().Warning(DebugName() + ": no template \"" + kBulletTemplate +
                                  "\"; the final shot hits directly");
            bulletTemplateMissingLogged_ = true;
        }
        HitObject(hit, along, false);
        return;
    }
    engine::Transform& from = spawner ? spawner->transform() : transform();
    engine::GameObject* bullet =
        world().Instantiate(kBulletTemplate, from.position(), from.rotation());
    if (bullet == nullptr) {
        HitObject(hit, along, false);
        return;
    }
    bullet->SetName(kBulletName);
    progress::ProgressStore store(world());
    // A head shot is told by the struck object's name, so renaming that part in the model would
    // stop the count.
    bool head = struck.name() == kHeadPart;
    if (head) {
        store.SetInt(progress::key::kLastBulletHeadShot, 1);
        store.SetInt(progress::key::kHeadShots, store.GetInt(progress::key::kHeadShots) + 1);
    }
    if (auto* launch = bullet->GetComponentInChildren<FinalShotBullet>(true))
        launch->Launch(struck, head ? &struck : nullptr);
    store.SetInt(progress::key::kFinalBulletFired, 1);
}

void WeaponBehavior::MeleeSweep(bool quickMelee) {
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world());
    rangeAmt = quickMelee ? tuning.offhandMeleeRange : tuning.range;
    // With the default capsule radius of 0.5 the swept sphere has a radius of 0.15.
    float radius = 0.3f * (capsule ? capsule->radius() : 0.5f);
    float heightFactor = FPSWalkerComponent ? FPSWalkerComponent->heightFactor : 0.0f;
    Vec3 origin = CameraPosition();
    Vec3 dir = math::NormalizedOrZero(weaponLookDirection + direction);
    // The reach grows with heightFactor: a range of 2 and a factor of 1 give 2 + 2 * 1 * 0.5 = 3.
    // When the sphere finds nothing, a thin ray tries again over the plain range.
    engine::RaycastHit hit = physics.SphereCast(
        origin, radius, dir, rangeAmt + rangeAmt * heightFactor * 0.5f, tuning.bulletMask);
    if (!hit) hit = physics.Raycast(origin, dir, rangeAmt, tuning.bulletMask);
    if (hit) HitObject(hit, direction, false);
}

void WeaponBehavior::LaunchProjectile() {
    shooter::ObjectPool* pool = shooter::ObjectPool::Of(world());
    if (pool == nullptr || !mainCamera) return;
    engine::Transform& c = mainCamera->transform();
    bool freeAim = MouseLookComponent && MouseLookComponent->freeAim;
    Vec3 at = c.position() + c.forward() * (freeAim ? 0.5f : tuning.projSpawnForward);
    engine::GameObject* go = pool->Spawn(tuning.projectilePoolIndex, at, c.rotation());
    // The round has been spent by now, so a pool that gives nothing costs it without a projectile.
    if (go == nullptr) return;
    projectile = go;
    // What flies is what the hand held.
    if (tuning.fireOnRelease) ShowHeldModel(false);
    // The projectile starts close to the player and would otherwise strike his own capsule.
    if (capsule)
        if (auto* collider = go->GetComponentInChildren<engine::Collider>(true))
            engine::PhysicsWorld::Of(world()).IgnoreCollision(*collider, *capsule);
    // The hold time scales the throw on top of a minimum: with a force of 20, a minimum of 5 and
    // half a charge it is 20 * 0.5 + 5 = 15.
    projectileForceAmt = tuning.pullProjectileForce
                             ? tuning.projectileForce * fireHoldMult + tuning.minimumProjForce
                             : tuning.projectileForce;
    if (auto* body = go->GetComponent<engine::Rigidbody>()) {
        // A pooled object may still carry the motion of its last flight, which would add to the
        // new impulse.
        body->SetVelocity(Vec3{0.0f});
        body->SetAngularVelocity(Vec3{0.0f});
        body->AddForce(direction * projectileForceAmt, engine::ForceMode::Impulse);
        if (tuning.projRotUp > 0.0f || tuning.projRotSide > 0.0f) {
            engine::Random& random = world().random();
            body->SetMaxAngularVelocity(10.0f);
            body->AddRelativeTorque(math::kUp *
                                    random.Range(tuning.projRotSide, 1.5f * tuning.projRotSide));
            body->AddRelativeTorque(math::kRight *
                                    random.Range(tuning.projRotUp, 1.5f * tuning.projRotUp));
        }
    }
    // Holding the grenade uses up its fuse. A fuse time of 4 gives 4.2 seconds without a charge,
    // 2.2 at half and 0.2 at full. The charge is reset below, so this has to come first.
    if (auto* grenade = go->GetComponent<shooter::Grenade>())
        grenade->SetFuse(tuning.fuseTime * (1.0f - fireHoldMult) + 0.2f);
    fireHoldTimer = 0.0f;
    fireHoldMult = 0.0f;
}

void WeaponBehavior::ShowHeldModel(bool shown) {
    if (heldModel) heldModel->SetEnabled(shown);
}

// Pushes the struck body, deals damage according to its layer and then shows effects. A body
// without gravity is not pushed.
void WeaponBehavior::HitObject(const engine::RaycastHit& hit, const Vec3& dir, bool isSecondCast) {
    if (hit.collider == nullptr) return;
    if (engine::Rigidbody* body = hit.rigidbody; body != nullptr && body->useGravity())
        body->AddForceAtPosition(
            static_cast<float>(tuning.force) * dir / (world().time().fixedDeltaTime() * 100.0f),
            hit.point);
    // A quick blow has its own damage, whatever the weapon does when fired.
    damageAmt = inMelee() ? tuning.offhandMeleeDamage : static_cast<float>(tuning.damage);
    engine::GameObject& struck = hit.collider->gameObject();
    shooter::DamageInfo info;
    info.amount = damageAmt;
    info.direction = dir;
    info.attackerPosition = CameraPosition();
    info.attacker = &transform();
    info.fromPlayer = true;
    auto marker = [&] {
        if (FPSPlayerComponent) FPSPlayerComponent->UpdateHitMarker();
    };
    // Tells whether there was something to damage, so that a chain of calls can stop at the first
    // one that took it.
    auto take = [&](shooter::Damageable* d) {
        if (d == nullptr) return false;
        d->ApplyDamage(info);
        marker();
        return true;
    };
    int layer = struck.layer();
    if (layer == shooter::layers::kEnemy) {
        // While his behaviour runs (he is alive) the struck part takes the hit, or, for a
        // collider without a part of its own, the enemy's damage.
        auto* ai = struck.GetComponentInParent<shooter::EnemyAI>(true);
        if (ai != nullptr && ai->enabled()) take(shooter::FindDamageable(struck));
    } else if (layer == shooter::layers::kBreakable) {
        take(struck.GetComponentInParent<shooter::Breakable>());
    } else if (layer == shooter::layers::kWorld || layer == shooter::layers::kProps) {
        // A falling object is asked on its own. The three after it form a chain that stops at the
        // first one found, so an object that is both breakable and a barrel takes the damage once.
        take(struck.GetComponentInParent<shooter::FallingObject>());
        take(struck.GetComponentInParent<shooter::Breakable>()) ||
            take(struck.GetComponentInParent<shooter::ExplosiveBarrel>()) ||
            take(struck.GetComponentInParent<shooter::Mine>());
    }
    if (isSecondCast) return;
    shooter::Effects* effects = SceneEffects();
    if (effects == nullptr) return;
    bool melee = meleeWeapon() || inMelee();
    if (!struck.CompareTag("Flesh")) {
        effects->ImpactEffects(*hit.collider, hit.point, false, melee, hit.normal);
        // A trigger has no solid surface to carry a mark, so it gets the impact effect alone.
        if (!hit.collider->isTrigger()) effects->BulletMarks(hit, melee);
    } else if (++hitCount == 1) {
        // FireOneShot sets hitCount to zero, so several pellets in flesh show one impact per shot.
        effects->ImpactEffects(*hit.collider, hit.point, false, melee, hit.normal);
    }
}

// --- reload ---

bool WeaponBehavior::StartReload() {
    // A second request during a reload changes nothing. True means that the task was started;
    // Reload may still end at once on its own checks.
    if (reloading()) return false;
    reloadTask_ = StartTask(Reload());
    return true;
}

// Drops a reload without moving rounds. Fire calls it for shots inside a burst too, so ReloadEnd
// has to leave other activities alone.
void WeaponBehavior::StopReload() {
    if (reloadTask_.valid()) StopTask(reloadTask_);
    if (IronsightsComponent) IronsightsComponent->reloading = false;
    Go(WeaponEvent::ReloadEnd);
    if (otherfx) otherfx->SetClip(nullptr);
}

void WeaponBehavior::FillMagazine() {
    Magazine m = magazine();
    // Taken before the reload, while the gap in the magazine is still there to measure.
    bulletsNeeded = m.missing();
    m.Reload();
    bulletsLeft = m.left;
    tuning.ammo = m.reserve;
}

void WeaponBehavior::SpendRound() {
    if (tuning.doReload) {
        Magazine m = magazine();
        m.Spend();
        bulletsLeft = m.left;
        return;
    }
    --tuning.ammo;
    if (!ammoIsGrenadeStock) return;
    progress::ProgressStore store(world());
    // For grenades the stored stock decides and overwrites the local count: a stock of 3 becomes 2
    // in both places, and a stock of 0 stays 0.
    const int stock = std::max(0, store.GetInt(progress::key::kGernade) - 1);
    store.SetInt(progress::key::kGernade, stock);
    tuning.ammo = stock;
}

// InterruptReload and QuickMelee reset these clips by name, so a new one has to be added to their
// lists as well.
const char* WeaponBehavior::CameraReloadClip() const {
    if (tuning.PistolSprintAnim) return "CameraReloadPistol";
    if (weaponNumber >= 5 && weaponNumber <= 7) return "CameraReloadAK47";
    return "CameraReloadMP5";
}

engine::Task WeaponBehavior::Reload() {
    shooter::FPSMovement* mv = FPSWalkerComponent.Get();
    // A run means a real stick deflection on top of the sprint flag. A player who barely moves, or
    // whose movement allows it, may start a reload.
    bool running =
        mv != nullptr && mv->sprintActive &&
        (std::abs(horizontal) > kSprintStickRun || std::abs(vertical) > kSprintStickRun) &&
        !mv->cancelSprint && !mv->reloadWhileSprinting;
    if (inMelee() || world().time().timeSinceLevelLoad() <= kNoReloadAfterLoad || running ||
        (mv != nullptr && mv->hideWeapon) || tuning.ammo < 1)
        co_return;
    if (FPSPlayerComponent) FPSPlayerComponent->zoomed = false;
    if (otherfx) {
        otherfx->SetVolume(1.0f);
        otherfx->SetClip(reloadSnd);
        if (reloadSnd) otherfx->Play();
    }
    PlayClip(cameraAnimation, CameraReloadClip(), 1.0f, 0.35f);
    PlayClip(weaponAnimation, "Reload", tuning.reloadAnimSpeed, 0.35f);
    // The aiming component's flag tells the rest of the player kit.
    if (IronsightsComponent) IronsightsComponent->reloading = true;
    Go(WeaponEvent::ReloadStart);
    reloadStartTime = now();
    // Rounds move after this wait. A task stopped during it adds none, apart from the halfway rule
    // in InterruptReload.
    co_await engine::WaitSeconds(tuning.reloadTime);
    if (IronsightsComponent) IronsightsComponent->reloading = false;
    Go(WeaponEvent::ReloadEnd);
    FillMagazine();
}

void WeaponBehavior::InterruptReload() {
    if (!reloading() || !IsTaskRunning(reloadTask_)) return;
    if (IronsightsComponent) IronsightsComponent->reloading = false;
    Go(WeaponEvent::ReloadEnd);
    StopTask(reloadTask_);
    // Puts the camera clips at their end so that the view is not left in the middle of a reload
    // motion.
    for (const char* clip : {"CameraReloadMP5", "CameraReloadAK47", "CameraReloadPistol",
                             "CameraReloadSingle", "CameraSwitch"})
        SnapToEnd(cameraAnimation, clip);
    // With a reload time of 2 seconds, breaking off after more than 1 second still fills the
    // magazine. sprintReloadState allows this once, until the pose rule has raised the weapon
    // again.
    if (now() - reloadStartTime > tuning.reloadTime * 0.5f && !sprintReloadState) {
        // Past its point of no return the reload counts as done.
        FillMagazine();
        sprintReloadState = true;
        return;
    }
    if (otherfx) otherfx->SetClip(nullptr);
    if (engine::AnimationState* s = Clip(weaponAnimation, "Reload")) {
        // Broken off earlier, the clip runs backwards at one and a half times its speed, so the
        // hands undo the motion.
        s->SetSpeed(-1.5f * tuning.reloadAnimSpeed);
        weaponAnimation->CrossFade("Reload", 0.35f);
    }
}

void WeaponBehavior::EmptyMagazineReload() {
    shooter::FPSMovement* mv = FPSWalkerComponent.Get();
    bool switching = PlayerWeaponsComponent && PlayerWeaponsComponent->switching;
    const Magazine m = magazine();
    // Waits until the fire rate has passed since the last shot, so the reload does not cut into
    // it, and needs at least one round in reserve.
    if (m.empty() && SinceLastShot() > tuning.fireRate &&
        (raised() || (mv != nullptr && mv->reloadWhileSprinting)) && m.reserve >= 1 &&
        !reloading() && !switching && ready()) {
        if (StartReload()) {
            // InterruptReload leaves this clip at a negative speed, so the forward speed is set
            // again.
            if (engine::AnimationState* s = Clip(weaponAnimation, "Reload"))
                s->SetSpeed(tuning.reloadAnimSpeed);
            if (engine::AnimationState* s = Clip(weaponAnimation, "Ready"))
                s->SetSpeed(tuning.readyAnimSpeed);
        }
    }
}

bool WeaponBehavior::ReloadAllowed() const {
    shooter::InputControl* in = InputComponent.Get();
    // Held fire blocks a reload asked for by hand; the automatic one above does not test for it.
    return !reloading() && magazine().Reloadable() && SinceLastShot() > tuning.fireRate &&
           !(in != nullptr && in->fireHold);
}

void WeaponBehavior::ReloadButton() {
    shooter::InputControl* in = InputComponent.Get();
    if (in == nullptr || !in->reloadPress || !ReloadAllowed()) return;
    // The pose rule clears this once the weapon is up. A reload that is begun and broken off in
    // one sprint therefore earns no full magazine at the halfway point.
    sprintReloadState = true;
    StartReload();
}

// Called by the movement code through the callback set in InitializeWeapon. True means the request
// was accepted, not that rounds were added.
bool WeaponBehavior::CheckForReload() {
    if (!tuning.doReload || !ReloadAllowed()) return false;
    sprintReloadState = true;
    StartReload();
    return true;
}

// --- recoil and effects ---

void WeaponBehavior::WeaponKick() {
    if (CameraControlComponent && CameraControlComponent->thirdPerson) return;
    shooter::FPSMovement* mv = FPSWalkerComponent.Get();
    bool zoomed = FPSPlayerComponent && FPSPlayerComponent->zoomed;
    bool prone = mv != nullptr && mv->prone;
    const Recoil kick = recoil();
    const bool crouchedMoving =
        mv != nullptr && mv->crouched && (horizontal != 0.0f || vertical != 0.0f);
    const engine::Vec2 amounts = kick.Amounts((zoomed || prone) && !meleeWeapon(), crouchedMoving);
    kickUpAmt = amounts.x;
    kickSideAmt = amounts.y;
    engine::Random& random = world().random();
    // The side kick may go either way, the upward one does not: amounts of 4 up and 3 to the side
    // give 6 to 8 degrees up and between -6 and 6 sideways.
    float side = random.Range(-2.0f * kickSideAmt, 2.0f * kickSideAmt);
    float up = random.Range(1.5f * kickUpAmt, 2.0f * kickUpAmt);
    lastKick = engine::Vec2{up, side};
    if (engine::GameObject* cam = mainCamera.Get()) {
        engine::Transform& t = cam->transform();
        Vec3 angles = math::EulerAngles(t.localRotation());
        kickRotation = math::Euler(angles - Vec3{up, side, 0.0f});
        // A tenth of the way at once: a drawn kick of 7 degrees turns the view by about 0.7.
        t.SetLocalRotation(math::Slerp(t.localRotation(), kickRotation, 0.1f));
    }
    shooter::MouseLook* look = MouseLookComponent.Get();
    if (!tuning.useViewClimb || look == nullptr || look->freeAim) return;
    kick.Climb(up, side, bulletsJustFired, prone, look->recoilY, look->recoilX);
}

void WeaponBehavior::MuzzFlash() {
    if (!muzzleFlash) return;
    shooter::FPSMovement* mv = FPSWalkerComponent.Get();
    bool submerged = mv != nullptr && mv->holdingBreath;
    // Under water there is no flash of light, and the flash itself takes the manager's water
    // colour.
    if (!submerged && muzzleLightComponent) {
        muzzleLightComponent->SetEnabled(true);
        muzzleLightComponent->intensity = 8.0f;
    }
    engine::Random& random = world().random();
    muzzleFlashColor = submerged && PlayerWeaponsComponent
                           ? PlayerWeaponsComponent->waterMuzzFlashColor
                           : engine::Vec4{1.0f};
    // The starting opacity, which FadeMuzzle wears down to zero.
    muzzleFlashColor.a = random.Range(0.4f, 0.5f);
    if (engine::MeshRenderer* r = muzzleRendererComponent.Get()) {
        r->material().SetColor("_TintColor", muzzleFlashColor);
        r->SetEnabled(true);
    }
    // A random turn about the barrel's axis makes one flash look different from the next.
    muzzleFlash->transform().Rotate(math::kForward, random.Range(0.0f, 360.0f));
}

void WeaponBehavior::FadeMuzzle() {
    float dt = world().time().deltaTime();
    bool thirdPerson = CameraControlComponent && CameraControlComponent->thirdPerson;
    if (engine::MeshRenderer* r = muzzleRendererComponent.Get()) {
        if (thirdPerson || !muzzleFlash) {
            r->SetEnabled(false);
        } else if (r->enabled()) {
            if (muzzleFlashColor.a > 0.0f) {
                // Multiplied by the frame time, so the flash lasts as long at any frame rate. The
                // floor of zero keeps the opacity from going negative before the renderer is
                // switched off.
                muzzleFlashColor.a = std::max(0.0f, muzzleFlashColor.a - muzzleFlashReduction * dt);
                r->material().SetColor("_TintColor", muzzleFlashColor);
            }
            if (muzzleFlashColor.a <= 0.0f) r->SetEnabled(false);
        }
    }
    if (engine::Light* light = muzzleLightComponent.Get();
        light && !thirdPerson && light->enabled()) {
        // The light holds its brightness for muzzleLightDelay and then fades. From 8, a reduction
        // of 100 per second takes 0.08 seconds.
        if (light->intensity > 0.0f && SinceLastShot() > tuning.muzzleLightDelay)
            light->intensity -= tuning.muzzleLightReduction * dt;
        if (light->intensity <= 0.0f) light->SetEnabled(false);
    }
}

engine::Task WeaponBehavior::SpawnShell() {
    if (tuning.shellEjectDelay > 0.0f) co_await engine::WaitSeconds(tuning.shellEjectDelay);
    // Read after the delay, so the case leaves from where the weapon is held at that moment.
    bool zoomed = FPSPlayerComponent && FPSPlayerComponent->zoomed;
    engine::GameObject* point =
        shellEjectPositionZoom && zoomed ? shellEjectPositionZoom.Get() : shellEjectPosition.Get();
    shooter::ObjectPool* pool = shooter::ObjectPool::Of(world());
    if (point == nullptr || pool == nullptr) co_return;
    engine::GameObject* go = pool->Spawn(tuning.shellRBPoolIndex, point->transform().position(),
                                         point->transform().rotation());
    if (go == nullptr) co_return;
    shell = go;
    go->transform().SetLocalScale(tuning.shellScale);
    if (auto* pooled = go->GetComponent<shooter::PooledObject>())
        pooled->lifetime = static_cast<float>(tuning.shellDuration);
    // A spent case falls past the player: were it to touch his capsule, every shot would push
    // him back, off a roof in a long burst.
    if (engine::CharacterController* self = capsule.Get())
        for (engine::Collider* c : go->GetComponentsInChildren<engine::Collider>(true))
            engine::PhysicsWorld::Of(world()).IgnoreCollision(*c, *self);
    engine::Random& random = world().random();
    // Spreads the cases a little: 0.7 to 1.1 of the side figure, 0.6 to 1.1 of the upward one and
    // 0.4 to 0.6 of the forward one.
    shellEjectDirection = Vec3{tuning.shellSide * (0.7f + 0.4f * random.Value()),
                               tuning.shellUp * (0.6f + 0.5f * random.Value()),
                               tuning.shellForward * (0.4f + 0.2f * random.Value())};
    if (auto* body = go->GetComponent<engine::Rigidbody>()) {
        Vec3 carried = FPSWalkerComponent ? FPSWalkerComponent->velocity : Vec3{0.0f};
        // The case starts with the player's own velocity, so it does not fall behind a running
        // player. This also replaces what a pooled case kept from its last use.
        body->SetVelocity(carried);
        body->AddForce(transform().TransformDirection(shellEjectDirection) * tuning.shellForce,
                       engine::ForceMode::Impulse);
        body->SetAngularVelocity(transform().TransformDirection(
            Vec3{tuning.shellRotateUp, tuning.shellRotateSide, 0.0f} * 60.0f));
    }
}

// --- pull-and-throw and quick melee ---

void WeaponBehavior::PullAndThrow() {
    // Takes a throw through its stages. Holding charges it; letting go releases it once pullTime
    // has passed; after releaseTime the throw is due and Trigger fires it. With 0.3 and 0.2
    // seconds, a quick tap throws a little over half a second after the press.
    if (!tuning.fireOnRelease) return;
    shooter::WeaponManager* wm = PlayerWeaponsComponent.Get();
    shooter::InputControl* in = InputComponent.Get();
    shooter::FPSMovement* mv = FPSWalkerComponent.Get();
    bool isGrenade = wm != nullptr && wm->grenadeWeapon == weaponNumber;
    bool offhand = wm != nullptr && wm->offhandThrowActive;
    bool holding = mv != nullptr && mv->holdingObject;
    bool fireHeld = in != nullptr && in->fireHold;
    // Held fire pulls for the hand weapon, while an off-hand throw listens to the manager's
    // pullGrenadeState alone. Without ammo no pull begins.
    bool pull = tuning.ammo >= 1 && !inMelee() && !holding &&
                ((fireHeld && !offhand) || (isGrenade && wm->pullGrenadeState));
    float t = now();
    // The activity at the start of the frame, so the tests below are not affected by events sent
    // in between.
    const Activity doing = state_.activity;
    if (pull) {
        // Keeps a new pull from starting while the last throw is still leaving the hand.
        if (SinceLastShot() > tuning.fireRate && t - releaseTimer > tuning.releaseTime) {
            if (fireHoldTimer < tuning.maxHoldTime) {
                fireHoldTimer += world().time().deltaTime();
                // The charge runs from 0 to 1: half a second of a maximum of 2 gives 0.25. The cap
                // catches the last frame, which can overshoot.
                fireHoldMult = std::min(fireHoldTimer / tuning.maxHoldTime, 1.0f);
            }
            if (doing != Activity::Pulling && doing != Activity::Released) {
                PlayClip(weaponAnimation, "Pull", tuning.PullAnimSpeed * (offhand ? 1.25f : 1.0f),
                         0.35f, engine::PlayMode::StopSameLayer, 1);
                if (tuning.doCamPullAnim1)
                    PlayClip(cameraAnimation, "CameraMeleeSwingRight", tuning.CamPullAnim1speed,
                             0.35f);
                if (tuning.doCamPullAnim2)
                    PlayClip(cameraAnimation, "CameraSwitch", tuning.CamPullAnim2speed, 0.1f);
                if (otherfx) otherfx->SetVolume(1.0f);
                OneShot(otherfx, pullSnd, 1.0f);
                ShowHeldModel(true);
                Go(WeaponEvent::PullStart);
                pullTimer = t;
            }
            // Letting go of the grenade input ends an off-hand pull on the next frame.
            if (isGrenade && wm->pullGrenadeState && !(in != nullptr && in->grenadeHold))
                wm->pullGrenadeState = false;
        }
    } else if (doing == Activity::Pulling && t - pullTimer > tuning.pullTime && ready()) {
        Go(WeaponEvent::Release);
        releaseTimer = t;
        if (engine::AnimationState* s = Clip(weaponAnimation, "Fire")) s->SetTime(0.0f);
        PlayClip(weaponAnimation, "Fire", tuning.fireAnimSpeed, 0.15f, engine::PlayMode::StopAll,
                 1);
        if (tuning.doCamReleaseAnim1)
            PlayClip(cameraAnimation, "CameraMeleeSwingRight", tuning.CamReleaseAnim1speed, 0.35f);
        if (tuning.doCamReleaseAnim2)
            PlayClip(cameraAnimation, "CameraSwitch", tuning.CamReleaseAnim2speed, 0.1f);
    }
    // A pull and a reload exclude each other, so the throw is never held back by one.
    if (state_.activity == Activity::Released && t - releaseTimer > tuning.releaseTime) {
        Go(WeaponEvent::ThrowDue);
        if (otherfx) otherfx->Stop();  // the pull's sound ends with the throw
        // Tells the manager that the off-hand grenade has been released.
        if (offhand && isGrenade) wm->grenadeThrown = true;
    }
}

void WeaponBehavior::QuickMelee() {
    if (!tuning.offhandMeleeAttack) return;
    float t = now();
    shooter::InputControl* in = InputComponent.Get();
    shooter::FPSMovement* mv = FPSWalkerComponent.Get();
    shooter::WeaponManager* wm = PlayerWeaponsComponent.Get();
    bool holding = mv != nullptr && mv->holdingObject;
    bool lookOk =
        tuning.allowDownwardMelee || !MouseLookComponent || MouseLookComponent->rotationY > -70.0f;
    if (!inMelee() && !holding && lookOk && in != nullptr) {
        // With meleeIfNoAmmo a press of fire becomes a blow once magazine and reserve are both
        // empty.
        bool asked = in->meleePress || (tuning.meleeIfNoAmmo && tuning.ammo == 0 &&
                                        bulletsLeft == 0 && in->firePress);
        bool offhand = wm != nullptr && wm->offhandThrowActive;
        bool proneMoving = mv != nullptr && mv->prone && mv->moving;
        // A blow needs the last shot and the last blow to be over, and no pull charge, off-hand
        // throw, burst or prone movement under way.
        if (asked && SinceLastShot() > tuning.fireRate &&
            t - lastMeleeTime > tuning.meleeAttackTime && !offhand && fireHoldMult == 0.0f &&
            ready() && !proneMoving && state_.activity != Activity::Burst) {
            Go(WeaponEvent::MeleeStart);
            // With both shot times at zero, the rate tests in Fire see a long pause and do not
            // hold the blow back.
            nextFireTime = 0.0;
            lastFireTime = 0.0;
            lastMeleeTime = t;
            // Ends the reload without rounds and puts its clips out of the way, so they do not
            // play on under the swing.
            StopReload();
            RewindClip(cameraAnimation, "Reload");
            SnapToEnd(weaponAnimation, "Reload");
            SnapToEnd(weaponAnimation, "Fire");
            for (const char* clip : {"CameraReloadAK47", "CameraReloadPistol", "CameraReloadMP5"})
                RewindClip(cameraAnimation, clip);
            Fire();
        }
    }
    // The blow ends by time alone, whether or not Fire let it through, so the melee state cannot
    // stay on.
    if (inMelee() && t - lastMeleeTime > tuning.meleeAttackTime) Go(WeaponEvent::MeleeEnd);
}

// --- after the updates: the weapon roll ---

void WeaponBehavior::LateUpdate() {
    engine::Time& time = world().time();
    float dt = time.deltaTime();
    if (!tuning.doWeaponRoll || time.timeScale() <= 0.0f || dt <= 0.0f || !weaponMesh) return;
    // The pivot is just a condition here: a weapon with neither a muzzle flash nor a shot origin
    // is not rolled.
    engine::GameObject* pivot = muzzleFlash ? muzzleFlash.Get() : shotOrigin.Get();
    if (pivot == nullptr) return;
    shooter::FPSMovement* mv = FPSWalkerComponent.Get();
    shooter::WeaponAiming* aim = IronsightsComponent.Get();
    bool zoomed = FPSPlayerComponent && FPSPlayerComponent->zoomed;
    bool backstab = FPSPlayerComponent && FPSPlayerComponent->canBackstab;
    float rollBob = (mv != nullptr && mv->canRun)               ? tuning.sprintRollBob
                    : (!zoomed || reloading() || meleeWeapon()) ? tuning.walkRollBob
                                                                : tuning.zoomRollBob;
    float smoothing = zoomed && meleeWeapon() ? 0.2f : tuning.rollSmoothSpeed;
    float target = 0.0f;
    // The block and backstab poses wait until the fire rate has passed; during a shot the model
    // heads back to its neutral roll.
    if (SinceLastShot() >= tuning.fireRate) {
        if (tuning.zoomIsBlock && zoomed)
            target = backstab ? tuning.backstabRoll : tuning.blockRoll;
        else
            target = backstab ? tuning.backstabRoll : 0.0f;
    }
    // Sideways input is eased at 7 per second, so a full step from 0 to 1 takes about 0.14 seconds
    // and the gun does not jerk.
    strafeSmoothed =
        math::MoveTowards(strafeSmoothed, mv != nullptr ? mv->inputX : 0.0f, 7.0f * dt);
    engine::Transform& model = weaponMesh->transform();
    // The shortest way from the present roll to the target: at a roll of 10 and a target of 0 this
    // is -10.
    rollNeutralAngle = math::DeltaAngle(initialRollAngle + rollAngle, initialRollAngle + target);
    // At sixty frames a second each frame takes `smoothing` of the way back to neutral; a
    // longer frame takes what that many short ones would, never more than the whole way (a
    // share of 60 * dt * smoothing overshoots past a tenth of a second and the gun spins).
    const float back = 1.0f - std::pow(1.0f - std::clamp(smoothing, 0.0f, 1.0f), 60.0f * dt);
    float goal;
    if (!zoomed || tuning.zoomIsBlock) {
        float sway = aim != nullptr ? aim->sideSway : 0.0f;
        float bob = aim != nullptr ? aim->horizontalBob : 0.0f;
        // A change of angle for this frame, not an angle to reach. Sway, strafing and bob push the
        // model off neutral while the first term pulls it back.
        goal = rollNeutralAngle * back +
               60.0f * dt *
                   (sway * tuning.rollSwayAmt - strafeSmoothed * tuning.strafeRoll -
                    2.5f * bob * rollBob);
    } else {
        goal = rollNeutralAngle * back;
        // A zoomed gun gets no sway, and its model drifts back to its starting place at 0.05 units
        // a second, so the sights line up again.
        model.SetLocalPosition(
            math::MoveTowards(model.localPosition(), weaponMeshInitalPos, 0.05f * dt));
    }
    rollRot = math::SmoothDamp(rollRot, goal, rollVel, 0.05f, dt);
    // Turned in the holder's axes, before the model's own motions: a clip's offset is laid on
    // after the roll, so taking the old one off and laying the new one on stays exact.
    const float before = rollAngle;
    // Wraps the sum to within half a turn, so the angle does not grow without limit.
    rollAngle = math::DeltaAngle(0.0f, rollAngle + rollRot);
    model.SetLocalRotation(math::AngleAxis(rollAngle, math::kForward) *
                           glm::inverse(math::AngleAxis(before, math::kForward)) *
                           model.localRotation());
}

}  // namespace weapons
