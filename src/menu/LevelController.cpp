/*
 * Redraws the mission pages from the progress store and handles their buttons. Refresh runs at
 * start and on every update: it counts stars, lifts chapter locks and turns on earned stars and
 * opened missions. The arrow handlers tell the current page from which objects are showing, and
 * reuse the totals left by the latest Refresh. OnLevel checks the store itself, records the chosen
 * mission and swaps the list for the mission panel.
 */
#include "menu/LevelController.h"

#include <string>

#include "menu/MenuUi.h"
#include "platform/engine/World.h"
#include "platform/engine/audio/GeneratedSounds.h"
#include "platform/engine/ui/Label.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace menu {

namespace key = progress::key;
using progress::ProgressStore;
using ui::Show;

namespace {
constexpr int kMissions = 30;
}

LevelController::LevelController() {
    clickSound = engine::GeneratedSounds::ButtonClick();
    // n is captured by value, so each handler keeps its own mission number after the loop has
    // moved on.
    for (int n = 1; n <= kMissions; ++n)
        Expose("OnLevel" + std::to_string(n), [this, n] { OnLevel(n); });
    Expose("OnLeft", &LevelController::OnLeft);
    Expose("OnRight", &LevelController::OnRight);
    Expose("OnBackLevel", &LevelController::OnBackLevel);
    Expose("OnBuyCash", &LevelController::OnBuyCash);
    Expose("OnBuyGold", &LevelController::OnBuyGold);
    Expose("OnEnergy", &LevelController::OnEnergy);
}

// Mission 4 gives 0 and mission 30 gives 26, while 3 and 2 take the last places, 27 and 28.
// Mission 1 has no lock and would give -3, so callers must start at 2.
int LevelController::LockIndex(int mission) {
    if (mission == 2) return 28;
    if (mission == 3) return 27;
    return mission - 4;
}

void LevelController::Start() {
    Refresh();
}

void LevelController::Update() {
    Refresh();
}

void LevelController::Refresh() {
    ProgressStore store(world());
    ui::WriteCount(cashCount, store, key::kCash);
    ui::WriteCount(goldCount, store, key::kGold);
    ui::WriteCount(energyCount, store, key::kEnergy);
    if (!cam) cam = ui::FindMainCamera(world());

    totalStarsC1 = 0;
    totalStarsC2 = 0;
    for (int n = 1; n <= 20; ++n)
        for (int k = 1; k <= 3; ++k)
            (n <= 10 ? totalStarsC1 : totalStarsC2) += store.GetInt(key::Star(n, k)) == 1 ? 1 : 0;
    // From here the second total includes the first: 24 stars in missions 1 to 10 and 21 in
    // missions 11 to 20 make 45, just enough for chapter 3.
    totalStarsC2 += totalStarsC1;
    if (starsCount) starsCount->SetText(std::to_string(totalStarsC1));
    if (starsCount2) starsCount2->SetText(std::to_string(totalStarsC2));

    if (totalStarsC1 >= kChapter2Stars && store.GetInt(key::Level(10)) == 1) Show(chapter2L, false);
    if (totalStarsC2 >= kChapter3Stars && store.GetInt(key::Level(20)) == 1) Show(chapter3L, false);

    for (int n = 1; n <= kMissions; ++n)
        for (int k = 1; k <= 3; ++k)
            if (store.GetInt(key::Star(n, k)) == 1)
                Show(stars[static_cast<std::size_t>(3 * (n - 1) + (k - 1))], true);
    // Winning mission m opens mission m + 1, so the loop ends at 29. With m = 1 it clears element
    // 28, the lock of mission 2.
    for (int m = 1; m <= kMissions - 1; ++m) {
        if (store.GetInt(key::Level(m)) != 1) continue;
        const auto i = static_cast<std::size_t>(LockIndex(m + 1));
        Show(locks[i], false);
        Show(text[i], true);
    }
}

// The locked form of chapter 2 or 3 counts as that same page, so the arrows work from either form.
int LevelController::Page() const {
    if (ui::Shown(chapter1)) return 1;
    if (ui::Shown(chapter2) || ui::Shown(chapter2L)) return 2;
    if (ui::Shown(chapter3) || ui::Shown(chapter3L)) return 3;
    return 0;
}

void LevelController::OnLevel(int mission) {
    ui::PlayOn(cam, clickSound);
    if (mission < 1 || mission > kMissions) return;
    ProgressStore store(world());
    // Mission 1 has no predecessor and is open from the start. The click has already sounded by
    // now, even when the press is refused.
    if (mission > 1 && store.GetInt(key::Level(mission - 1)) != 1) return;
    store.SetInt(key::kLevelCount, mission);
    Show(levelMain, false);
    Show(missionPanel, true);
}

void LevelController::OnRight() {
    ui::PlayOn(cam, clickSound);
    // Read once before the first Show, because showing and hiding pages changes what Page returns.
    // On page 3, or with no page showing, the press only clicks.
    const int page = Page();
    if (page == 1) {
        Show(leftButton, true);
        Show(chapter1, false);
        const bool open = totalStarsC1 >= kChapter2Stars;
        Show(chapter2L, !open);
        Show(chapter2, open);
        Show(chapter3L, false);
        Show(chapter3, false);
    } else if (page == 2) {
        const bool open = totalStarsC2 >= kChapter3Stars;
        Show(rightButton, false);
        Show(chapter1, false);
        Show(chapter2, false);
        Show(chapter2L, false);
        Show(chapter3L, !open);
        Show(chapter3, open);
    }
}

void LevelController::OnLeft() {
    ui::PlayOn(cam, clickSound);
    const int page = Page();
    if (page == 3) {
        Show(rightButton, true);
        const bool open = totalStarsC1 >= kChapter2Stars;
        Show(chapter2L, !open);
        Show(chapter2, open);
        Show(chapter1, false);
        Show(chapter3, false);
        Show(chapter3L, false);
    } else if (page == 2) {
        Show(chapter1, true);
        Show(chapter2, false);
        Show(chapter2L, false);
        Show(chapter3, false);
        Show(chapter3L, false);
        Show(leftButton, false);
    }
}

void LevelController::OnBackLevel() {
    ui::PlayOn(cam, clickSound);
    Show(levelMain, false);
    Show(backMain, true);
    Show(frontMain, true);
    Show(mainScript, true);
}

void LevelController::OnBuyCash() {
    ui::PlayOn(cam, clickSound);
    Show(cashBuy, true);
}

void LevelController::OnBuyGold() {
    ui::PlayOn(cam, clickSound);
    Show(goldBuy, true);
}

void LevelController::OnEnergy() {
    ui::PlayOn(cam, clickSound);
    Show(energyBuy, true);
}

}  // namespace menu
