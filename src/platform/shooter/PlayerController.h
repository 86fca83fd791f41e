#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"
#include "platform/shooter/Damageable.h"

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
class GameObject;
class Image;
}  // namespace engine

namespace shooter {

class CameraControl;
class DamageFeedback;
class FPSMovement;
class InputControl;
class MouseLook;
class WeaponAiming;
class WeaponManager;

// The player's health and the state the weapons share: hit points and their maximum, the
// zoom, slow motion, the hit marker and the health bar. A hit that leaves the hit points below
// 1 calls the fail hook once and then the kit's own death: the death sound and a two-second
// fade to black. Hits after that are ignored.
//
// Slow motion eases the time scale down to the asked scale, holds it for the asked seconds of
// real time and eases it back to 1. If anybody else changes the time scale meanwhile (a pause,
// the bullet camera), slow motion lets go at once and leaves their scale alone.
class PlayerController : public engine::Component, public Damageable {
public:
    float hitPoints = 100.0f;
    float maximumHitPoints = 100.0f;
    bool zoomed = false;
    float zoomFov = 55.0f;  // field of view while zoomed (the drawn weapon's)
    // The drawn weapon may zoom; the zoom input toggles the zoom only while it is set.
    bool canZoom = true;
    // The player stands behind a living enemy close enough for a melee blow to be a backstab
    // (refreshed every frame from the enemies' player-is-behind flags).
    bool canBackstab = false;
    // The weapons show the ammunition counter.
    bool showAmmo = true;
    float hitMarkerTime = 0.3f;  // seconds the hit marker stays after a hit

    // Called once when a hit leaves the hit points below 1, before the kit's own death.
    // Unset, the kit puts the weapons away and stops the mouse look.
    std::function<void()> onFail;
    // Called at the start of every Update, right after the health bar is redrawn.
    std::function<void()> onUpdate;

    std::shared_ptr<const engine::AudioClip> painSound;
    std::shared_ptr<const engine::AudioClip> dieSound;

    // The health bar: the image on the child "red" of the object tagged "health", looked up
    // until found. Its fill is hitPoints / maximumHitPoints every frame.
    engine::Ref<engine::Image> healthBar;
    // Full-screen black image that the death fades in, and the hit marker image.
    engine::Ref<engine::Image> fadeImage;
    engine::Ref<engine::GameObject> hitMarker;
    // Told of every hit taken: the red edges and the marks of where the shots came from.
    engine::Ref<DamageFeedback> damageFeedback;
    // The aiming crosshair in the middle of the screen. It shows only while it helps: the
    // player alive and looking around, a weapon drawn, the game running and the main camera
    // drawing the world (not under the bullet camera). Zoomed, it stays while
    // showZoomedCrosshair is set: a rifle brought up to the eye holds its sights just under
    // it, and the crosshair marks the point they frame. Under a scope the lens's reticle takes
    // its place.
    engine::Ref<engine::GameObject> crosshair;
    bool showAimingCrosshair = true;
    bool showZoomedCrosshair = true;
    // The scope's view over the whole screen, under the same conditions, while zoomed to a
    // field of view narrower than scopeBelowFov: a sniper rifle's magnification, not a
    // rifle's iron sights.
    engine::Ref<engine::GameObject> scope;
    float scopeBelowFov = 30.0f;
    // The camera that draws the weapon in hand: it draws nothing while the scope is up.
    engine::Ref<engine::Camera> weaponView;

    // --- the player's other components ---
    engine::Ref<FPSMovement> movement;
    engine::Ref<InputControl> input;
    engine::Ref<MouseLook> mouseLook;
    engine::Ref<CameraControl> cameraControl;
    engine::Ref<WeaponManager> weaponManager;
    engine::Ref<WeaponAiming> aiming;
    engine::Ref<engine::AudioSource> audio;  // the camera's source for the player's sounds

    bool dead() const { return hitPoints < 1.0f; }
    void ApplyDamage(float damage, bool explosion = false);
    void ApplyDamage(const DamageInfo& info) override;

    void StartSlowMotion(float realSeconds, float scale);
    bool crosshairShown() const;
    bool scopeShown() const;
    bool slowMotionActive() const { return slowMotion_.active; }
    // Shows the hit marker for hitMarkerTime: a shot struck something that takes damage.
    void UpdateHitMarker();
    bool hitMarkerShown() const { return hitMarkerLeft_ > 0.0f; }

    void Awake() override;
    void Update() override;

private:
    // The player is alive and looking around with a drawn weapon while the game runs and the
    // main camera draws the world.
    bool aimingInPlay() const;
    std::uint32_t weaponViewMask_ = 0;  // the weapon camera's own layers, while the scope is up
    struct SlowMotion {
        bool active = false;
        float scale = 1.0f;
        float hold = 0.0f;     // real seconds at the low scale
        float elapsed = 0.0f;  // real seconds since it began
        float lastSet = 1.0f;  // the time scale it wrote last
        float from = 1.0f;
    };
    void Die();
    engine::Task FadeToBlack();
    void RedrawHealthBar();
    void StepSlowMotion();
    void UpdateZoom();

    SlowMotion slowMotion_;
    float hitMarkerLeft_ = 0.0f;
    bool failed_ = false;
};

}  // namespace shooter
