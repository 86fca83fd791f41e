/*
 * Follows the running game and fills a CareerReport that the caller owns. SceneLoaded only arms a
 * flag; EndFrame then opens an attempt once the mission number can be read, watches for a result
 * panel, and closes the attempt into the mission totals and a new sample. Purchases and waits
 * reported between missions are held in pending fields until the next attempt opens, while the day
 * gets them at once. A day entry is created on first use, and EndDay stamps it with the balances
 * and levels stored at that moment.
 */
#include "autoplay/CareerRecorder.h"

#include <algorithm>

#include "missions/GameController.h"
#include "missions/MissionPlayer.h"
#include "platform/engine/World.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace autoplay {

namespace {

namespace key = progress::key;

// Game seconds from the win panel until its last star is written and shown.
constexpr double kStarsRevealed = 1.5;

// An empty reference counts as not shown, so panels can be tested before they are assigned.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

}  // namespace

// The clamp keeps finished() inside the thirty-entry array, because it indexes with lastMission_ -
// 1.
CareerRecorder::CareerRecorder(engine::World& world, CareerReport& report, int lastMission)
    : world_(world), report_(report), lastMission_(std::clamp(lastMission, 1, 30)) {
    // Mission n lives at index n - 1, and the number is set even for missions that are not
    // attempted, since the chart places its labels by it.
    for (int n = 1; n <= 30; ++n)
        report_.missions[static_cast<std::size_t>(n - 1)].mission = n;
}

// Starting day 1 on demand means back() is not called on an empty list.
CareerDay& CareerRecorder::Today() {
    if (report_.days.empty()) StartDay(1);
    return report_.days.back();
}

void CareerRecorder::StartDay(int day) {
    CareerDay d;
    d.day = day;
    report_.days.push_back(d);
    // Takes the day's number, not a count of entries, so days must be started in rising order for
    // it to mean days played.
    report_.daysPlayed = day;
}

SlotLevels CareerRecorder::Slot(std::string_view slotKey) const {
    progress::ProgressStore store(world_);
    SlotLevels s;
    s.weapon = store.GetInt(slotKey);
    // The level keys are built from the weapon number, so a number outside 1..10 returns early
    // with all three levels at 0.
    if (s.weapon < 1 || s.weapon > 10) return s;
    s.damage = store.GetInt(key::DamageLevel(s.weapon));
    s.magazine = store.GetInt(key::MagazineLevel(s.weapon));
    s.range = store.GetInt(key::RangeLevel(s.weapon));
    return s;
}

void CareerRecorder::EndDay() {
    CareerDay& day = Today();
    progress::ProgressStore store(world_);
    day.cash = store.GetInt(key::kCash);
    day.gold = store.GetInt(key::kGold);
    day.energy = store.GetInt(key::kEnergy);
    day.primary = Slot(key::kPrimaryWeapon);
    day.secondary = Slot(key::kSecondaryWeapon);
}

void CareerRecorder::Noted(const std::vector<BotNote>& notes) {
    CareerDay& day = Today();
    for (const BotNote& note : notes) {
        if (note.kind == BotNote::Kind::FailUpgrade) {
            // mission_ keeps its value after Close, so an upgrade taken once the loss is recorded
            // still counts for the mission just lost. Before the first attempt it is 0, which
            // would index below the array.
            if (mission_ >= 1)
                ++report_.missions[static_cast<std::size_t>(mission_ - 1)].failUpgrades;
            continue;
        }
        if (note.kind == BotNote::Kind::Bought) {
            day.bought.push_back(note.what);
            pendingBought_.push_back(note.what);
        } else {
            day.rewards.push_back(std::string(NoteKindName(note.kind)) + " " + note.what);
        }
    }
}

void CareerRecorder::Waited(double minutes) {
    Today().energyWaitMinutes += minutes;
    pendingWait_ += minutes;
}

void CareerRecorder::SceneLoaded() {
    freshScene_ = true;
}

void CareerRecorder::SceneUnloading() {
    // A mission left before its result (a restart from the pause panel).
    if (open_) Close(Result::None);
}

void CareerRecorder::Open(int mission) {
    open_ = true;
    mission_ = mission;
    startedAt_ = world_.time().time();
    resultAt_ = -1.0;
    result_ = Result::None;
    CareerMission& m = report_.missions[static_cast<std::size_t>(mission - 1)];
    progress::ProgressStore store(world_);
    // Later attempts leave the opening balances alone, so they show what the player had before any
    // try.
    if (m.attempts == 0) {
        m.cashBefore = store.GetInt(key::kCash);
        m.goldBefore = store.GetInt(key::kGold);
    }
    ++m.attempts;
    ++Today().attempts;
    // Pending purchases and waiting are moved, not copied: after a 12 minute wait and two
    // attempts, only the first attempt adds the 12 minutes.
    m.bought.insert(m.bought.end(), pendingBought_.begin(), pendingBought_.end());
    pendingBought_.clear();
    m.energyWaitMinutes += pendingWait_;
    pendingWait_ = 0.0;
}

void CareerRecorder::Close(Result result) {
    open_ = false;
    CareerMission& m = report_.missions[static_cast<std::size_t>(mission_ - 1)];
    progress::ProgressStore store(world_);
    CareerSample sample;
    // Numbered before the sample is appended: with four samples stored, this one is attempt 5.
    sample.attempt = static_cast<int>(report_.samples.size()) + 1;
    sample.day = Today().day;
    sample.mission = mission_;
    sample.won = result == Result::Won;
    if (result == Result::Won) {
        ++m.wins;
        ++Today().wins;
        // Replay wins raise the counts only. Open has already counted this attempt, so a win after
        // two losses gives attemptsToWin 3.
        if (m.wins == 1) {
            sample.firstWin = true;
            m.dayWon = Today().day;
            m.attemptsToWin = m.attempts;
            m.cashAfter = store.GetInt(key::kCash);
            m.goldAfter = store.GetInt(key::kGold);
            // Measured to the frame the win panel was seen, so the wait for the stars is not part
            // of it.
            m.winSeconds = resultAt_ - startedAt_;
            const float max = store.GetFloat(key::kPlayerMax);
            const float left = store.GetFloat(key::kPlayerHealth);
            // A maximum of 0 gives 0 percent instead of a division by zero; 45 left of 60 gives
            // 75.
            m.healthLeftPercent = max > 0.0f ? std::clamp(left / max * 100.0f, 0.0f, 100.0f) : 0.0;
            Today().firstWins.push_back(mission_);
        }
    } else if (result == Result::Lost) {
        ++m.losses;
    } else {
        ++m.abandoned;
    }
    int stars = 0;
    // Stars are read again at each close, whatever the result, so a later attempt replaces the
    // earlier count.
    for (int k = 1; k <= 3; ++k)
        stars += store.GetInt(key::Star(mission_, k)) == 1 ? 1 : 0;
    m.stars = stars;
    sample.cash = store.GetInt(key::kCash);
    sample.gold = store.GetInt(key::kGold);
    sample.primary = Slot(key::kPrimaryWeapon);
    sample.secondary = Slot(key::kSecondaryWeapon);
    report_.samples.push_back(sample);
}

void CareerRecorder::EndFrame() {
    missions::GameController* gc = missions::GameController::Find(world_);
    if (gc == nullptr) return;
    if (freshScene_) {
        // Leaving freshScene_ set makes the next frame try again until the level number is in
        // range.
        if (gc->levelNumber < 1 || gc->levelNumber > 30) return;
        freshScene_ = false;
        Open(gc->levelNumber);
    }
    if (!open_) return;
    const double now = world_.time().time();
    // The result is fixed on the first frame a panel shows, with the win panel checked first, and
    // resultAt_ is not moved by later frames.
    if (result_ == Result::None) {
        const auto* player = world_.FindObjectOfType<missions::MissionPlayer>(true);
        if (Shown(gc->winPanel))
            result_ = Result::Won;
        else if (player != nullptr && Shown(player->loosePan))
            result_ = Result::Lost;
        else
            return;
        resultAt_ = now;
    }
    // A loss closes in the same frame. A win seen at 80.0 closes on the first frame at 81.5 or
    // later, so Close can count the stars. Closing clears open_, which stops further recording
    // until a new scene is loaded.
    if (result_ == Result::Lost || now - resultAt_ >= kStarsRevealed) Close(result_);
}

}  // namespace autoplay
