/*
 * Works out the time left until an energy refill by comparing a stored start time with the current
 * time, so no running counter is kept. Start writes the stamp that Update later reads back. Update
 * also copies the balances from the store to the labels, and stops early while energy is at or
 * above the refill level.
 */
#include "menu/EnergyTimer.h"

#include <string>

#include "menu/StoredDate.h"
#include "platform/engine/World.h"
#include "platform/engine/time/Dates.h"
#include "platform/engine/ui/Label.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace menu {

namespace {

// Update calls this every frame, so a text that has not changed is not set again; an unset label
// is skipped.
void Write(const engine::Ref<engine::Label>& label, std::string text) {
    if (label && label->text != text) label->SetText(std::move(text));
}

}  // namespace

void EnergyTimer::Stamp() {
    progress::ProgressStore(world()).SetString(progress::key::kEnergyTime,
                                               StoredDate::NowText(world()));
}

void EnergyTimer::Start() {
    Stamp();
}

void EnergyTimer::Update() {
    progress::ProgressStore store(world());
    const int energy = store.GetInt(progress::key::kEnergy);
    Write(cashCount, std::to_string(store.GetInt(progress::key::kCash)));
    Write(goldCount, std::to_string(store.GetInt(progress::key::kGold)));
    Write(energyCount, std::to_string(energy));
    // The state is compared first so that SetActive runs only on a change.
    if (refillShown && refillShown->activeSelf() != (energy < kRefillLevel))
        refillShown->SetActive(energy < kRefillLevel);
    if (energy >= kRefillLevel) {
        Write(time, StoredDate::Countdown(0));
        return;
    }
    const StoredStamp stamp = StoredDate::Read(world(), progress::key::kEnergyTime);
    if (!stamp.read()) {
        // The stamp is written when the timer starts, so only a store changed under the
        // running screen gets here: the hour starts again rather than refilling on a date
        // nobody can read.
        world().log().Warning(
            "energy refill: " +
            (stamp.problem.empty() ? std::string("no stored start time") : stamp.problem) +
            "; the hour starts again from now");
        Stamp();
        Write(time, StoredDate::Countdown(kRefillSeconds - 1));
        return;
    }
    const engine::Elapsed elapsed = engine::Dates::Since(world(), stamp.when);
    if (elapsed.totalHours >= 1) {
        store.SetInt(progress::key::kEnergy, kRefillLevel);
        Write(energyCount, std::to_string(kRefillLevel));
        if (refillShown) refillShown->SetActive(false);
        Write(time, StoredDate::Countdown(0));
        return;
    }
    // The countdown runs from 3599 at the stamp through 2999 after 600 seconds to 0 after 3599,
    // one second before the refill branch takes over.
    Write(time, StoredDate::Countdown(kRefillSeconds - 1 - elapsed.totalSeconds));
}

}  // namespace menu
