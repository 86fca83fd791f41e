/*
 * Null-tolerant helpers shared by the menu screens, without state of their own. An unwired object,
 * panel, camera, clip or label makes a call do nothing, so screens can pass references on without
 * testing them first.
 */
#include "menu/MenuUi.h"

#include <string>

#include "platform/engine/World.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Label.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace menu::ui {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeSelf();
}

void AnimatePanel(const engine::Ref<engine::GameObject>& panel, bool close) {
    if (!panel) return;
    auto* animator = panel->GetComponent<engine::Animator>();
    // Without the animator or its "panel" parameter nothing would react to SetBool, so the object
    // is switched directly.
    if (animator == nullptr || !animator->HasParameter("panel")) {
        panel->SetActive(!close);
        return;
    }
    animator->SetBool("panel", close);
}

engine::GameObject* FindMainCamera(engine::World& world) {
    return world.FindWithTag("MainCamera");
}

void PlayOn(const engine::Ref<engine::GameObject>& cam,
            const std::shared_ptr<const engine::AudioClip>& clip) {
    if (!cam || !clip) return;
    if (auto* source = cam->GetComponent<engine::AudioSource>()) source->PlayOneShot(clip);
}

void WriteCount(const engine::Ref<engine::Label>& label, const progress::ProgressStore& store,
                std::string_view key) {
    if (label) label->SetText(std::to_string(store.GetInt(key)));
}

// Stored slots 3 and 7 set primary to 3 and secondary to 7, then are written back as 7 and 3. Both
// slots are read before either is written, or one number would be lost.
void SwapWeaponSlots(progress::ProgressStore& store, int& primary, int& secondary) {
    for (int n = 1; n <= 10; ++n) {
        if (store.GetInt(progress::key::kPrimaryWeapon) == n) primary = n;
        if (store.GetInt(progress::key::kSecondaryWeapon) == n) secondary = n;
    }
    store.SetInt(progress::key::kPrimaryWeapon, secondary);
    store.SetInt(progress::key::kSecondaryWeapon, primary);
}

}  // namespace menu::ui
