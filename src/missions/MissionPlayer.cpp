/*
 * Ties the player's controller to the running mission. Awake installs callbacks on the controller,
 * Start takes the hit points from the mission's record, and LateUpdate publishes the current value
 * in the store. A health-kit request travels through the mission controller's healthInc flag,
 * which ApplyHealthKit consumes from the update callback. The fail callback starts a timed task
 * that clears the scene in two steps and finishes with the fail panel and its level event.
 */
#include "missions/MissionPlayer.h"

#include <algorithm>
#include <string>

#include "missions/GameController.h"
#include "platform/engine/World.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/ui/Label.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/InputControl.h"
#include "platform/shooter/MouseLook.h"
#include "platform/shooter/PlayerController.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace missions {

namespace key = progress::key;

void MissionPlayer::Awake() {
    // References set beforehand win; the lookups only fill empty ones.
    if (!controller) controller = GetComponent<shooter::PlayerController>();
    if (!gameController) gameController = GameController::Find(world());
    if (shooter::PlayerController* player = controller.Get()) {
        // The callbacks capture this, so the component has to stay alive for as long as the
        // controller may call them.
        player->onUpdate = [this] { ApplyHealthKit(); };
        player->onFail = [this] { Fail(); };
    }
    if (auto* input = GetComponent<shooter::InputControl>()) {
        input->lookSensitivity = [this] { return GameController::LookSensitivity(world()); };
    }
}

void MissionPlayer::Start() {
    shooter::PlayerController* player = controller.Get();
    if (player == nullptr) return;
    progress::ProgressStore store(world());
    // A number that is no mission keeps the scene's hit points and leaves `PlayerMax` alone.
    const int n = store.GetInt(key::kLevelCount);
    const GameController* gc = gameController.Get();
    if (gc == nullptr || !IsMission(n)) return;
    // Missions count from 1 and the array from 0: mission 30 reads index 29.
    player->hitPoints =
        static_cast<float>(gc->missionScenes[static_cast<std::size_t>(n - 1)].playerHitPoints);
    player->maximumHitPoints = player->hitPoints;
    store.SetFloat(key::kPlayerMax, player->maximumHitPoints);
}

void MissionPlayer::LateUpdate() {
    if (const shooter::PlayerController* player = controller.Get())
        progress::ProgressStore(world()).SetFloat(key::kPlayerHealth, player->hitPoints);
}

// A kit heals an eighth of the mission's maximum and never beyond it; one that cannot heal
// (full health, or the player already down) goes back into the stock. At exactly 1 hit point
// the request waits.
void MissionPlayer::ApplyHealthKit() {
    GameController* gc = gameController.Get();
    shooter::PlayerController* player = controller.Get();
    if (gc == nullptr || player == nullptr || !gc->healthInc) return;
    const float hp = player->hitPoints;
    const float max = player->maximumHitPoints;
    // With a maximum of 100 a kit is worth 12.5: 50 becomes 62.5, while 95 would reach 107.5 and
    // is capped at 100.
    if (hp > 1.0f && hp < max) {
        gc->healthInc = false;
        player->hitPoints = std::min(hp + max * kHealthKitShare, max);
    } else if (hp > 1.0f || hp < 1.0f) {
        // Cleared on this path too; a request left set would return another kit to the stock on
        // every update.
        gc->healthInc = false;
        GiveHealthKitBack();
    }
}

void MissionPlayer::GiveHealthKitBack() {
    progress::ProgressStore store(world());
    const int stock = store.Add(key::kHealth, 1);
    // The button lowered the label when it took the kit; it shows the stock again.
    if (GameController* gc = gameController.Get())
        if (gc->healthCount) gc->healthCount->SetText(std::to_string(stock));
}

void MissionPlayer::Fail() {
    StartTask(FailSequence());
}

engine::Task MissionPlayer::FailSequence() {
    engine::AudioSystem::Of(world()).SetVolume(0.0f);
    if (engine::Transform* weapons = transform().Find("FPS Camera/FPS Weapons"))
        weapons->gameObject().SetActive(false);
    // Sound and weapons go at once, but the controls, the camera look and the enemies stay as they
    // are until this wait ends.
    co_await engine::WaitSeconds(2.0);
    if (InGameUI) InGameUI->SetActive(false);
    if (InGamePrev) InGamePrev->SetActive(false);
    if (engine::Transform* camera = transform().Find("FPS Camera"))
        if (auto* look = camera->gameObject().GetComponent<shooter::MouseLook>())
            look->SetEnabled(false);
    for (shooter::EnemyAI* enemy : world().FindObjectsOfType<shooter::EnemyAI>())
        enemy->gameObject().SetActive(false);
    if (engine::Transform* body = transform().Find("FPS Body")) body->gameObject().SetActive(false);
    if (loosePan) loosePan->SetActive(true);
    // Comes last and depends only on the mission controller: without one the panel still appears,
    // but no event is sent.
    if (GameController* gc = gameController.Get())
        gc->ReportLevelEvent(services::LevelEventKind::Fail);
}

}  // namespace missions
