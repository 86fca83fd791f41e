/*
 * Polls the animator on each update and, while its layer 0 is in the "Dying" state, disables the
 * collider on the linked object; nothing here switches it back on.
 */
#include "enemies/Disable_Enemy_Collider.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/physics/Collider.h"

namespace enemies {

void Disable_Enemy_Collider::Start() {
    anim = GetComponent<engine::Animator>();
}

void Disable_Enemy_Collider::Update() {
    engine::Animator* animator = anim.Get();
    engine::GameObject* target = radius.Get();
    if (animator == nullptr || target == nullptr) return;
    if (!animator->GetCurrentAnimatorStateInfo(0).IsName("Dying")) return;
    if (auto* collider = target->GetComponent<engine::Collider>()) collider->SetEnabled(false);
}

}  // namespace enemies
