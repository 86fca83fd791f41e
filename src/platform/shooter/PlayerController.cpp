/*
 * Keeps the player's health, death, zoom and slow motion, and decides what aiming marks are on
 * screen. Damage comes in through ApplyDamage, which lowers the hit points and, on the fatal blow,
 * runs the failure once and starts the fade. Update does the rest each frame: it steps the time
 * scale and the zoom first, then derives the crosshair, the scope and the weapon camera from the
 * result, so their order matters. Fades, slow motion and the hit marker count in real time.
 */
#include "platform/shooter/PlayerController.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Image.h"
#include "platform/shooter/CameraControl.h"
#include "platform/shooter/DamageFeedback.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/EnemyRegistry.h"
#include "platform/shooter/FPSMovement.h"
#include "platform/shooter/InputControl.h"
#include "platform/shooter/MouseLook.h"
#include "platform/shooter/WeaponAiming.h"
#include "platform/shooter/WeaponManager.h"

namespace shooter {

namespace {
constexpr float kFadeSeconds = 2.0f;
constexpr float kSlowMotionEaseIn = 0.15f;   // real seconds from 1 down to the slow scale
constexpr float kSlowMotionEaseOut = 0.35f;  // and back up after the hold
}  // namespace

// Fills in only the references that were not already set. The audio source comes last because it
// is looked for on the camera control found above.
void PlayerController::Awake() {
    engine::GameObject& go = gameObject();
    if (!movement) movement = go.GetComponent<FPSMovement>();
    if (!input) input = go.GetComponent<InputControl>();
    if (!mouseLook) mouseLook = go.GetComponentInChildren<MouseLook>(true);
    if (!cameraControl) cameraControl = go.GetComponentInChildren<CameraControl>(true);
    if (!weaponManager) weaponManager = go.GetComponentInChildren<WeaponManager>(true);
    if (!aiming) aiming = go.GetComponentInChildren<WeaponAiming>(true);
    if (!audio && cameraControl) audio = cameraControl->GetComponent<engine::AudioSource>();
}

void PlayerController::ApplyDamage(float damage, bool /*explosion*/) {
    // From nowhere in particular: the screen flashes, no side is marked.
    DamageInfo info;
    info.amount = damage;
    ApplyDamage(info);
}

void PlayerController::ApplyDamage(const DamageInfo& info) {
    const float damage = info.amount;
    // Written as a negated test so that a NaN damage is turned away along with zero and negative
    // ones.
    if (dead() || !(damage > 0.0f)) return;
    hitPoints -= damage;
    if (DamageFeedback* feedback = damageFeedback.Get()) feedback->Hurt(info);
    if (!dead()) {
        if (painSound && audio) audio->PlayOneShot(painSound, 0.8f);
        return;
    }
    // Keeps onFail and Die from running again, even if a later blow gets past the dead() test
    // above.
    if (failed_) return;
    failed_ = true;
    zoomed = false;
    // A set onFail replaces the default of hiding the weapons and freezing the view; Die follows
    // either way.
    if (onFail) {
        onFail();
    } else {
        if (weaponManager) weaponManager->gameObject().SetActive(false);
        if (mouseLook) mouseLook->SetEnabled(false);
    }
    Die();
}

void PlayerController::Die() {
    if (dieSound && audio) audio->PlayOneShot(dieSound, 1.0f);
    if (input) input->inputEnabled = false;
    StartTask(FadeToBlack());
}

engine::Task PlayerController::FadeToBlack() {
    // Real time, so the fade takes its two seconds whatever the time scale is.
    float elapsed = 0.0f;
    while (elapsed < kFadeSeconds) {
        elapsed += world().time().unscaledDeltaTime();
        // Fetched anew on every pass, since the image may be gone by the time the task resumes.
        if (engine::Image* fade = fadeImage.Get()) {
            fade->gameObject().SetActive(true);
            fade->color.a = std::clamp(elapsed / kFadeSeconds, 0.0f, 1.0f);
        }
        co_await engine::WaitNextFrame{};
    }
    if (engine::Image* fade = fadeImage.Get()) fade->color.a = 1.0f;
}

void PlayerController::StartSlowMotion(float realSeconds, float scale) {
    if (!(realSeconds > 0.0f) || !(scale > 0.0f) || scale >= 1.0f) return;
    engine::Time& time = world().time();
    slowMotion_.active = true;
    slowMotion_.scale = scale;
    slowMotion_.hold = realSeconds;
    slowMotion_.elapsed = 0.0f;
    // Easing in starts from the scale in force, so a second call during slow motion carries on
    // without a jump.
    slowMotion_.from = time.timeScale();
    // Without this the first step would take the current scale for someone else's change and give
    // up.
    slowMotion_.lastSet = time.timeScale();
}

// Eases down, holds, then eases up to 1, whatever the scale was at the start. From 1 with a scale
// of 0.2 and a hold of 1 s: 0.6 at 0.075 s, 0.2 from 0.15 to 1.15 s, 0.6 again at 1.325 s, and 1
// from 1.5 s on.
void PlayerController::StepSlowMotion() {
    if (!slowMotion_.active) return;
    engine::Time& time = world().time();
    if (time.timeScale() != slowMotion_.lastSet) {
        // Someone else took the time scale (a pause, the bullet camera): leave it to them.
        slowMotion_.active = false;
        return;
    }
    // Unscaled time, or the slow motion would stretch its own length.
    slowMotion_.elapsed += time.unscaledDeltaTime();
    float t = slowMotion_.elapsed;
    float s = slowMotion_.scale;
    float holdEnd = kSlowMotionEaseIn + slowMotion_.hold;
    float scale;
    if (t < kSlowMotionEaseIn) {
        scale = engine::math::Lerp(slowMotion_.from, s, t / kSlowMotionEaseIn);
    } else if (t < holdEnd) {
        scale = s;
    } else if (t < holdEnd + kSlowMotionEaseOut) {
        scale = engine::math::Lerp(s, 1.0f, (t - holdEnd) / kSlowMotionEaseOut);
    } else {
        scale = 1.0f;
        slowMotion_.active = false;
    }
    time.SetTimeScale(scale, &world().log());
    slowMotion_.lastSet = scale;
}

void PlayerController::UpdateHitMarker() {
    // Another hit restarts the countdown rather than adding to it.
    hitMarkerLeft_ = hitMarkerTime;
    if (hitMarker) hitMarker->SetActive(true);
}

void PlayerController::RedrawHealthBar() {
    // The bar is searched for on each frame until it is found, so it may be created after the
    // player.
    if (!healthBar) {
        if (engine::GameObject* health = world().FindWithTag("health"))
            if (engine::Transform* red = health->transform().Find("red"))
                healthBar = red->gameObject().GetComponent<engine::Image>();
    }
    if (engine::Image* bar = healthBar.Get()) {
        // A maximum of 0 or less would break the division, so 1 stands in for it.
        float max = maximumHitPoints > 0.0f ? maximumHitPoints : 1.0f;
        bar->SetFillAmount(std::clamp(hitPoints / max, 0.0f, 1.0f));
    }
}

void PlayerController::UpdateZoom() {
    const InputControl* in = input.Get();
    const FPSMovement* move = movement.Get();
    // These conditions end the zoom and also swallow a press made in the same frame; the player
    // has to press again afterwards.
    if (dead() || (move != nullptr && move->sprintActive) || !canZoom) {
        zoomed = false;
        return;
    }
    if (in != nullptr && in->zoomPress) zoomed = !zoomed;
}

void PlayerController::Update() {
    RedrawHealthBar();
    if (onUpdate) onUpdate();
    StepSlowMotion();
    // While time stands still the zoom keeps its state and presses are ignored. The scale was
    // stepped just above, so this sees the current one.
    if (world().time().timeScale() > 0.0f) UpdateZoom();
    // A blow now would land on an enemy's back.
    canBackstab = false;
    for (const EnemyAI* enemy : EnemyRegistry::Of(world()).Living())
        canBackstab = canBackstab || enemy->playerIsBehind;
    if (hitMarkerLeft_ > 0.0f) {
        hitMarkerLeft_ -= world().time().unscaledDeltaTime();
        if (hitMarkerLeft_ <= 0.0f && hitMarker) hitMarker->SetActive(false);
    }
    const bool scoped = scopeShown();
    for (auto [mark, shown] :
         {std::pair{crosshair.Get(), crosshairShown()}, std::pair{scope.Get(), scoped}})
        if (mark != nullptr && mark->activeSelf() != shown) mark->SetActive(shown);
    if (engine::Camera* view = weaponView.Get()) {
        // A mask of 0 doubles as the sign that the weapon is already hidden. Testing for it keeps
        // the second scoped frame from saving 0 over the real mask, which would leave the weapon
        // invisible after the scope closes.
        if (scoped && view->cullingMask != 0) {
            weaponViewMask_ = view->cullingMask;
            view->cullingMask = 0;
        } else if (!scoped && view->cullingMask == 0) {
            view->cullingMask = weaponViewMask_;
        }
    }
}

bool PlayerController::crosshairShown() const {
    // Zoomed and unzoomed views each have their own setting, and the scope's picture replaces the
    // crosshair.
    const bool wanted = zoomed ? showZoomedCrosshair && !scopeShown() : showAimingCrosshair;
    return wanted && aimingInPlay();
}

bool PlayerController::scopeShown() const {
    // Strictly below: with a limit of 20, a zoom to 15 degrees brings up the scope and a zoom to
    // 20 does not.
    return zoomed && zoomFov < scopeBelowFov && aimingInPlay();
}

// Whether the player can be aiming at all, shared by the crosshair and the scope. A missing mouse
// look does not count against it, but a disabled one does; a missing or inactive weapon, or no
// main camera that draws objects, hides both marks.
bool PlayerController::aimingInPlay() const {
    if (dead() || world().time().timeScale() <= 0.0f) return false;
    if (mouseLook && !mouseLook->isActiveAndEnabled()) return false;
    const engine::GameObject* weapon =
        weaponManager ? weaponManager->CurrentWeaponObject() : nullptr;
    if (weapon == nullptr || !weapon->activeInHierarchy()) return false;
    const engine::Camera* camera = engine::Camera::main(world());
    return camera != nullptr && camera->drawsObjects();
}

}  // namespace shooter
