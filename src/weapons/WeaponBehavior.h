#pragma once

#include <memory>
#include <vector>

#include "data/WeaponTuning.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"
#include "weapons/Magazine.h"
#include "weapons/Recoil.h"
#include "weapons/StateFlag.h"
#include "weapons/WeaponState.h"

namespace engine {
class Animation;
class AudioClip;
class AudioSource;
class CharacterController;
class GameObject;
class Light;
class MeshRenderer;
struct RaycastHit;
}  // namespace engine

namespace shooter {
class CameraControl;
class Effects;
class FPSMovement;
class InputControl;
class MouseLook;
class PlayerController;
class WeaponAiming;
class WeaponManager;
}  // namespace shooter

namespace weapons {

// The firing component of every weapon the player carries: the five assault rifles, the five
// sniper rifles and the thrown grenade. The player kit's weapon manager owns the weapon
// objects and draws one at a time (telling it `InitializeWeapon`); this component decides how
// its weapon fires, hits, reloads and recoils.
//
// Its life has three set-up steps: at creation (Awake) the ten named guns take damage, range
// and magazine from their stored upgrade levels; before the first frame (Start) it links
// itself to the player's components and the mission screen's ammunition label; at each draw
// it re-links and plays its ready motion. Every frame Update reads the player's input and the
// kit's flags and moves the weapon's one state (WeaponState: what it is doing, and whether it
// is raised or lowered in the sprint pose) through its transitions: the sprint pose, the
// trigger of the three fire modes, fire-mode switch, empty click, reload start and
// interruption, grenade pull and throw, quick melee, flash fading. LateUpdate rolls the model
// about its barrel.
//
// Shots are timed on the audio clock, not on game time, so an automatic weapon's shots can be
// scheduled to the sample and keep an even rhythm whatever the frame rate.
class WeaponBehavior : public engine::Component {
public:
    WeaponBehavior();

    // What the weapon data tunes, by the data's own names (`tuning.fireRate`). The fire mode
    // (`semiAuto`, `burstFire`), the rounds (`ammo`) and the upgraded figures (`damage`,
    // `range`, `bulletsPerClip`) change at run time.
    data::WeaponTuning tuning;

    // --- scene references ---
    int weaponNumber = 0;  // position in the weapon manager's list
    std::shared_ptr<const engine::AudioClip> fireSnd, meleeSnd, reloadSnd, noammoSnd, readySnd,
        pullSnd;
    engine::Ref<engine::GameObject> shotOrigin;
    engine::Ref<engine::GameObject> spawner;  // start of the final-shot bullet
    engine::Ref<engine::GameObject> weaponMesh;
    // The drawn model itself, under weaponMesh beside the muzzle's flash and light.
    engine::Ref<engine::MeshRenderer> heldModel;
    // The pivot above the model that the aiming component carries from the hip to the eye.
    engine::Ref<engine::GameObject> aimPivot;
    engine::Ref<engine::GameObject> muzzleFlash;
    engine::Ref<engine::GameObject> muzzleLightObj;
    engine::Ref<engine::GameObject> shellEjectPosition;
    engine::Ref<engine::GameObject> shellEjectPositionZoom;

    // An optional light on the weapon, switched by the light input (or the zoom input with
    // useZoomSwitch): its cone renderer, spot and point lights, and the object the spot
    // follows, turned about when flipLightFacing.
    bool useLight = false;
    bool lightOn = false;
    bool flipLightFacing = false;
    bool useZoomSwitch = false;
    engine::Ref<engine::GameObject> lightBaseObj;
    engine::Ref<engine::MeshRenderer> lightConeMesh;
    engine::Ref<engine::Light> spot;
    engine::Ref<engine::Light> point;

    // Tinting of the model by the light at its place: darker while the sun is blocked.
    bool shadeWeapon = false;
    bool manualShadingMode = false;  // `shaded` is set from outside instead of by a line cast
    engine::Ref<engine::MeshRenderer> ignoreMeshShading;
    float updateInterval = 0.25f;

    // --- levels read at creation ---
    int R1Damage = 0;
    int R1Range = 0;
    int R1Bullets = 0;

    // --- links (made at scene start and at each draw) ---
    engine::Ref<engine::GameObject> mainCamera;
    engine::Ref<engine::GameObject> playerObj;
    engine::Ref<engine::GameObject> weaponObj;
    engine::Ref<shooter::PlayerController> FPSPlayerComponent;
    engine::Ref<shooter::FPSMovement> FPSWalkerComponent;
    engine::Ref<shooter::WeaponAiming> IronsightsComponent;
    engine::Ref<shooter::WeaponManager> PlayerWeaponsComponent;
    engine::Ref<shooter::InputControl> InputComponent;
    engine::Ref<shooter::MouseLook> MouseLookComponent;
    engine::Ref<shooter::CameraControl> CameraControlComponent;
    engine::Ref<engine::Animation> myAnimation;      // the sprint clip
    engine::Ref<engine::Animation> weaponAnimation;  // the model's clips
    engine::Ref<engine::Animation> cameraAnimation;  // the camera's clips
    engine::Ref<engine::CharacterController> capsule;

    // --- ammunition ---
    // The weapon's `ammo` is the player's stored grenade stock (`gernade`): each throw takes
    // one from the store too, so the stock and the weapon never disagree, whichever control
    // threw it.
    bool ammoIsGrenadeStock = false;
    int bulletsLeft = 0;
    int bulletsNeeded = 0;

    // --- timing: game seconds, and audio-clock seconds for the shot clock ---
    float startTime = 0.0f;
    float readyTimeAmt = 0.0f;
    float recoveryTime = 0.0f;
    float recoveryTimeAmt = 0.4f;
    float shootStartTime = -1.0f;
    float reloadStartTime = 0.0f;
    float lastMeleeTime = -10.0f;
    double nextFireTime = 0.0;
    double lastFireTime = -10.0;

    // --- fire control ---
    // The weapon's state: what it is doing, and how it is carried.
    const WeaponState& state() const { return state_; }
    bool raised() const { return state_.pose == Pose::Raised; }
    bool inMelee() const { return state_.activity == Activity::Melee; }
    bool throwDue() const { return state_.activity == Activity::Throwing; }
    bool pulling() const { return state_.activity == Activity::Pulling; }
    // Starts or ends a quick blow's state, without the blow.
    void SetMelee(bool on);
    // The flags the player kit, the enemies and the tests know, read from the state: not in
    // the sprint pose; a quick blow under way (which the enemies' backstab rule asks about,
    // and which may be set to stage one); a throw due; a pull gathering strength.
    StateFlag<WeaponBehavior, &WeaponBehavior::raised> canShoot{*this};
    StateFlag<WeaponBehavior, &WeaponBehavior::inMelee, &WeaponBehavior::SetMelee> meleeActive{
        *this};
    StateFlag<WeaponBehavior, &WeaponBehavior::throwDue> doReleaseFire{*this};
    StateFlag<WeaponBehavior, &WeaponBehavior::pulling> pullAnimState{*this};

    // What the trigger and the buttons remember between ticks, apart from the state: the
    // single shot of this press has gone (`semiState`), the burst of this press has been used
    // (`burstHold`), the fire-mode input was let go since the last switch (`fireModeState`),
    // the empty click may sound (`cantFireState`), a shot was refused under water
    // (`waterFireState`).
    bool semiState = false;
    bool burstHold = false;
    bool fireModeState = true;
    bool waterFireState = false;
    bool cantFireState = true;
    int burstShotsFired = 0;
    int bulletsJustFired = 0;
    float fireHoldTimer = 0.0f;
    float fireHoldMult = 0.0f;
    float pullTimer = 0.0f;
    float releaseTimer = -10.0f;
    bool swingSide = false;
    bool sprintAnimState = false;
    bool sprintReloadState = false;
    bool hideAnimState = false;
    bool thirdpersonState = false;
    bool isOffhandThrow = false;

    // --- shot geometry ---
    engine::Vec3 direction{0.0f, 0.0f, 1.0f};
    engine::Vec3 weaponLookDirection{0.0f, 0.0f, 1.0f};
    float shotSpreadAmt = 0.0f;
    float rangeAmt = 0.0f;
    float damageAmt = 0.0f;
    int hitCount = 0;
    engine::Ref<engine::GameObject> hitLocation;

    // --- recoil and motion ---
    engine::Quat kickRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float kickUpAmt = 0.0f;
    float kickSideAmt = 0.0f;
    engine::Vec3 gunAngles{0.0f};
    engine::Vec3 gunAnglesTarget{0.0f};
    engine::Vec3 gunAngleVel{0.0f};
    float horizontal = 0.0f;
    float vertical = 0.0f;
    float rollRot = 0.0f;
    float rollVel = 0.0f;
    float rollNeutralAngle = 0.0f;
    // The roll laid on the model about the view's forward, kept apart from the model's own
    // motions (a reload turns and dips it): each frame the last roll is taken off and the new
    // one laid on, so the two never leave the gun turned once both are over.
    float rollAngle = 0.0f;
    float initialRollAngle = 0.0f;
    float strafeSmoothed = 0.0f;
    engine::Vec3 weaponMeshInitalPos{0.0f};
    engine::Vec3 initialWeaponMeshScale{1.0f};

    // --- effects and audio ---
    engine::Ref<engine::MeshRenderer> muzzleRendererComponent;
    engine::Ref<engine::Light> muzzleLightComponent;
    engine::Vec4 muzzleFlashColor{1.0f, 1.0f, 1.0f, 0.0f};
    float muzzleFlashReduction = 6.5f;
    std::vector<engine::Ref<engine::AudioSource>> aSources;
    engine::Ref<engine::AudioSource> firefx, otherfx, autoFireAsource1, autoFireAsource2;
    bool curAutofireAsource = false;
    float firePitch = 1.0f;
    bool initialSilentShots = false;
    std::uint32_t liquidMask = 0;
    engine::Ref<engine::GameObject> projectile;
    float projectileForceAmt = 0.0f;
    engine::Ref<engine::GameObject> shell;
    engine::Vec3 shellEjectDirection{0.0f};
    std::vector<engine::Ref<engine::MeshRenderer>> meshRenderers;
    // The shaded renderers and the colour each had before any tint.
    std::vector<std::pair<engine::Ref<engine::MeshRenderer>, engine::Vec4>> materialList;
    engine::Vec4 shadeColor{0.45f, 0.45f, 0.45f, 1.0f};
    engine::Vec4 smoothedColor{1.0f};
    engine::Ref<engine::GameObject> sunLightObj;
    float lastUpdate = -10.0f;
    bool shaded = false;

    // --- operations ---
    void InitializeWeapon();
    void CancelWeaponPull();
    // The weapon manager's word that the coming draw follows an off-hand grenade throw.
    void AfterOffhandThrow();
    void Fire();
    engine::Vec3 SprayDirection();
    void HitObject(const engine::RaycastHit& hit, const engine::Vec3& direction, bool isSecondCast);
    void PlayerAltAutoFireSources(double playTime);
    bool CheckForReload();
    void WeaponKick();
    void MuzzFlash();
    // The spread in use for the next pellet (also kept in shotSpreadAmt), and the growth factor
    // that long strings of shots put on it.
    float AimSpread();
    float SprayGrowth() const;
    // The weapon's rounds and its recoil as small values of their own, from its fields.
    Magazine magazine() const;
    Recoil recoil() const;

    // The last kick given to the camera: degrees up and to the side.
    engine::Vec2 lastKick{0.0f};
    // Shots that passed the gate since the weapon was made, and of those the ones with a
    // pellet that struck an enemy's body (the final shot's launch counts: its ray struck him).
    int shotsFired() const { return shotsFired_; }
    int enemyHits() const { return enemyHits_; }
    float SprintNormalizedTime() const;

    // Whether a reload is running (the aiming component's shared flag).
    bool reloading() const;
    // The game time now, and since the level loaded.
    float now() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    shooter::Effects* SceneEffects();
    engine::Task FireOneShot();
    engine::Task Reload();
    engine::Task SpawnShell();

    void Link();
    void LinkAudio();
    void ReportAmmo();
    bool StartReload();
    void StopReload();
    void InterruptReload();
    // Takes the state through one transition and does what it asks.
    void Go(WeaponEvent event);
    bool armed() const { return !tuning.unarmed; }
    bool meleeWeapon() const { return tuning.meleeSwingDelay != 0.0f; }
    bool playerAlive(float above) const;
    void DecideSprintPose();
    void LeaveSprintPose(bool fromPoseRule);
    void EmptyClick();
    void FireModeSwitch();
    void SprintClip();
    void Trigger();
    void PullAndThrow();
    void QuickMelee();
    void FadeMuzzle();
    void ShadeWeapon(float dt);
    void WeaponLight();
    void SwitchLight(bool on);
    void ReloadButton();
    void EmptyMagazineReload();
    void HitScanPellet();
    void MeleeSweep(bool quickMelee);
    void LaunchProjectile();
    // Shows or hides the model in the hand: a grenade thrown leaves the hand empty until the
    // next one is pulled or the weapon is drawn again.
    void ShowHeldModel(bool shown);
    void FinalShot(const engine::RaycastHit& hit, const engine::Vec3& along);
    void FillMagazine();
    void SpendRound();
    bool ReloadAllowed() const;
    const char* CameraReloadClip() const;
    engine::Vec3 CameraPosition() const;
    float SinceLastShot() const { return now() - shootStartTime; }
    bool ready() const { return now() > startTime + readyTimeAmt; }

    WeaponState state_;
    engine::TaskHandle shotTask_;
    engine::TaskHandle reloadTask_;
    engine::TaskHandle shellTask_;
    engine::Ref<shooter::Effects> effects_;  // the scene's shot effects, found on first use
    int shotsFired_ = 0;
    int enemyHits_ = 0;
    bool shotStruckEnemy_ = false;
    bool bulletTemplateMissingLogged_ = false;
};

}  // namespace weapons
