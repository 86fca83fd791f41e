#include "autoplay/MissionRecorder.h"

#include <algorithm>

#include "missions/GameController.h"
#include "missions/MissionPlayer.h"
#include "platform/engine/World.h"
#include "platform/shooter/WeaponManager.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"
#include "weapons/WeaponBehavior.h"

namespace autoplay {

namespace {

namespace key = progress::key;

// Frames a scene may take to set its mission up; a scene without a controller by then is the
// refusal screen of a mission whose data was turned down.
constexpr std::int64_t kSetUpFrames = 5;
// Game seconds from the win panel until its last star has shown.
constexpr double kStarsRevealed = 1.5;
// The bullet camera's object, present from the final shot's launch until after its kill counts.
constexpr const char* kBulletObject = "Bullet";

bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

}  // namespace

MissionRecorder::MissionRecorder(engine::World& world, int mission, double timeLimitSeconds)
    : world_(world), timeLimit_(timeLimitSeconds) {
    outcome_.mission = mission;
    progress::ProgressStore store(world_);
    cashBefore_ = store.GetInt(key::kCash);
    goldBefore_ = store.GetInt(key::kGold);
}

void MissionRecorder::CountShots() {
    int shots = 0;
    int hits = 0;
    for (const weapons::WeaponBehavior* weapon :
         world_.FindObjectsOfType<weapons::WeaponBehavior>(true)) {
        // The guns only: the grenade's throws are counted from its stock.
        if (weapon->tuning.upgrades.weaponNumber == 0) continue;
        shots += weapon->shotsFired();
        hits += weapon->enemyHits();
    }
    outcome_.shots = std::max(outcome_.shots, shots);
    outcome_.hits = std::max(outcome_.hits, hits);
}

// The loadout and the levels bought for it, as the guns took them when the mission was built.
void MissionRecorder::NoteWeapons() {
    const auto* manager = world_.FindObjectOfType<shooter::WeaponManager>(true);
    if (manager == nullptr) return;
    for (const shooter::WeaponManager::Slot& slot : manager->weaponOrder) {
        const auto* weapon =
            slot.object ? slot.object->GetComponent<weapons::WeaponBehavior>() : nullptr;
        if (!slot.carried || weapon == nullptr || weapon->tuning.upgrades.weaponNumber == 0)
            continue;
        outcome_.weapons.push_back({weapon->gameObject().name(), weapon->tuning.damage,
                                    weapon->tuning.range, weapon->tuning.bulletsPerClip});
    }
}

void MissionRecorder::EndFrame() {
    if (finished_) return;
    ++outcome_.frames;
    const double now = world_.time().time();
    missions::GameController* gc = missions::GameController::Find(world_);
    progress::ProgressStore store(world_);
    if (!started_) {
        if (gc == nullptr || gc->levelNumber == 0) {
            if (outcome_.frames >= kSetUpFrames) {
                outcome_.result = MissionResult::Refused;
                Finish();
            }
            return;
        }
        started_ = true;
        startedAt_ = now;
        // The set-up may have seeded the stock (the first mission's health kits).
        kitsBefore_ = store.GetInt(key::kHealth);
        grenadesBefore_ = store.GetInt(key::kGernade);
        NoteWeapons();
    }
    if (gc == nullptr) {
        // The scene went away under the mission (a button left it): nothing more to see.
        if (!resultSeen_) resultAt_ = now;
        Finish();
        return;
    }
    CountShots();
    if (!lastKillSeen_ && store.GetInt(key::kTotalEnemies) > 0 &&
        store.GetInt(key::kEnemyKilled) >= store.GetInt(key::kTotalEnemies)) {
        // The kill is counted while the bullet camera is still showing its strike.
        lastKillSeen_ = true;
        outcome_.finalShotByBulletCamera = world_.Find(kBulletObject) != nullptr;
    }
    if (!resultSeen_) {
        const auto* player = world_.FindObjectOfType<missions::MissionPlayer>(true);
        if (Shown(gc->winPanel)) {
            outcome_.result = MissionResult::Won;
        } else if (player != nullptr && Shown(player->loosePan)) {
            outcome_.result = MissionResult::Lost;
        } else if (now - startedAt_ >= timeLimit_) {
            outcome_.result = MissionResult::TimedOut;
        } else {
            return;
        }
        resultSeen_ = true;
        resultAt_ = now;
    }
    if (outcome_.result != MissionResult::Won || now - resultAt_ >= kStarsRevealed) Finish();
}

void MissionRecorder::Finish() {
    progress::ProgressStore store(world_);
    outcome_.gameSeconds = started_ ? resultAt_ - startedAt_ : 0.0;
    if (started_) {
        outcome_.headShots = store.GetInt(key::kHeadShots);
        outcome_.grenades = std::max(0, grenadesBefore_ - store.GetInt(key::kGernade));
        outcome_.healthKits = std::max(0, kitsBefore_ - store.GetInt(key::kHealth));
        const float max = store.GetFloat(key::kPlayerMax);
        const float left = store.GetFloat(key::kPlayerHealth);
        outcome_.healthLeftPercent =
            max > 0.0f ? std::clamp(left / max * 100.0f, 0.0f, 100.0f) : 0.0f;
    }
    int stars = 0;
    for (int k = 1; k <= 3; ++k)
        stars += store.GetInt(key::Star(outcome_.mission, k)) == 1 ? 1 : 0;
    outcome_.stars = stars;
    outcome_.cashEarned = store.GetInt(key::kCash) - cashBefore_;
    outcome_.goldEarned = store.GetInt(key::kGold) - goldBefore_;
    if (outcome_.result != MissionResult::Won) outcome_.finalShotByBulletCamera = false;
    finished_ = true;
}

}  // namespace autoplay
