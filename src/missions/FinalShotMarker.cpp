/*
 * Each late update hides the banner while the scope is up and keeps the marker over the first
 * living enemy, or hides it when none lives.
 */
#include "missions/FinalShotMarker.h"

#include "platform/engine/World.h"
#include "platform/engine/ui/Image.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/EnemyRegistry.h"
#include "platform/shooter/PlayerController.h"

namespace missions {

void FinalShotMarker::OnDisable() {
    if (marker) marker->SetActive(false);
}

void FinalShotMarker::ShowBanner(bool shown) {
    if (shown == bannerShown_) return;
    bannerShown_ = shown;
    // Only the image and the children are switched: deactivating this object would stop LateUpdate
    // and run OnDisable, which hides the marker.
    if (auto* image = GetComponent<engine::Image>()) image->SetEnabled(shown);
    for (engine::Transform* child : transform().children())
        child->gameObject().SetActive(shown);
}

void FinalShotMarker::LateUpdate() {
    if (!player_) player_ = world().FindObjectOfType<shooter::PlayerController>();
    ShowBanner(!(player_ && player_->scopeShown()));
    engine::GameObject* shown = marker.Get();
    if (shown == nullptr) return;
    const std::vector<shooter::EnemyAI*> living = shooter::EnemyRegistry::Of(world()).Living();
    shown->SetActive(!living.empty());
    if (living.empty()) return;
    // With the default height of 2.4, an enemy at y 1.0 puts the marker at y 3.4.
    shown->transform().SetPosition(living.front()->transform().position() +
                                   engine::Vec3{0.0f, height, 0.0f});
}

}  // namespace missions
