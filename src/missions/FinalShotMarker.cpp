#include "missions/FinalShotMarker.h"

#include "platform/engine/World.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/EnemyRegistry.h"

namespace missions {

void FinalShotMarker::OnDisable() {
    if (marker) marker->SetActive(false);
}

void FinalShotMarker::LateUpdate() {
    engine::GameObject* shown = marker.Get();
    if (shown == nullptr) return;
    const std::vector<shooter::EnemyAI*> living = shooter::EnemyRegistry::Of(world()).Living();
    shown->SetActive(!living.empty());
    if (living.empty()) return;
    shown->transform().SetPosition(living.front()->transform().position() +
                                   engine::Vec3{0.0f, height, 0.0f});
}

}  // namespace missions
