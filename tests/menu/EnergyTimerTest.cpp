/*
 * Checks the timer that fills a low energy balance up to 40 an hour after its screen starts.
 * Screen builds the component with its labels and runs its first frame, which stores the start
 * time; the tests then move the clock, step a frame and read the store and the labels. The
 * remaining time is worked out from the stored start and the present clock, so a changed stamp or
 * clock takes effect at the next frame.
 */
#include "menu/EnergyTimer.h"

#include <gtest/gtest.h>

#include "MenuClock.h"
#include "platform/engine/ui/Label.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace {

using namespace menu_testing;
using menu::EnergyTimer;
using progress::ProgressStore;
namespace key = progress::key;

// The energy timer on a screen of its own, started in the next frame.
EnergyTimer* Screen(ClockWorld& world) {
    // The labels and the refill sign are children of the screen object, so destroying that object
    // takes the whole screen away and a second one can be built in the same world.
    engine::GameObject* screen = world.CreateObject("EnergyScreen");
    auto* timer = screen->AddComponent<EnergyTimer>();
    timer->cashCount =
        world.CreateObject("cash", &screen->transform())->AddComponent<engine::Label>();
    timer->goldCount =
        world.CreateObject("gold", &screen->transform())->AddComponent<engine::Label>();
    timer->energyCount =
        world.CreateObject("energy", &screen->transform())->AddComponent<engine::Label>();
    timer->time = world.CreateObject("time", &screen->transform())->AddComponent<engine::Label>();
    timer->refillShown = world.CreateObject("refill", &screen->transform());
    // The references must be set before this frame, in which the timer starts, writes its start
    // time and fills the labels.
    world.StepFrames(1);
    return timer;
}

TEST(EnergyTimer, ALowBalanceIsRefilledToFortyAnHourAfterTheStart) {
    struct Case {
        const char* name;
        int energy;
        engine::Clock::Duration after;
        int energyAfter;
        const char* label;
    };
    // The label runs one second behind the time left: 15:20 in, 44:40 remain and 00:44:39 shows.
    // At 59:59 it already reads zero, but the refill waits for the full hour. The refill sets 40
    // instead of adding it, so 39 and 0 both end at 40, even after 30 hours, and 80 is not cut
    // down.
    const Case cases[] = {
        {"just started", 12, 0s, 12, "00:59:59"},
        {"15:20 in", 12, 15min + 20s, 12, "00:44:39"},
        {"39 at 59:59", 39, 59min + 59s, 39, "00:00:00"},
        {"39 at 1:00:00", 39, 1h, 40, "00:00:00"},
        {"0 long after", 0, 30h, 40, "00:00:00"},
        {"80 never changed", 80, 5h, 80, "00:00:00"},
        {"exactly 40", 40, 2h, 40, "00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClockWorld world;
        ProgressStore store(world);
        store.SetInt(key::kEnergy, c.energy);
        store.SetInt(key::kCash, 1234);
        store.SetInt(key::kGold, 56);
        EnergyTimer* timer = Screen(world);
        // The start time is stored for any balance, also one that needs no refill.
        EXPECT_EQ(store.GetString(key::kEnergyTime), world.Text(kTen));

        world.SetNow(kTen + c.after);
        world.StepFrames(1);
        EXPECT_EQ(store.GetInt(key::kEnergy), c.energyAfter);
        EXPECT_EQ(timer->time->text, c.label);
        // The refill sign follows the balance after the frame, so it is gone in the same frame
        // that brings the energy to 40.
        EXPECT_EQ(timer->refillShown->activeSelf(), c.energyAfter < 40);
        EXPECT_EQ(timer->energyCount->text, std::to_string(c.energyAfter));
        EXPECT_EQ(timer->cashCount->text, "1234");
        EXPECT_EQ(timer->goldCount->text, "56");
    }
}

TEST(EnergyTimer, ComingBackToTheScreenStartsTheHourAgain) {
    ClockWorld world;
    ProgressStore store(world);
    store.SetInt(key::kEnergy, 0);
    EnergyTimer* first = Screen(world);
    world.SetNow(kTen + 50min);
    world.StepFrames(1);
    EXPECT_EQ(first->time->text, "00:09:59");

    // The scene is loaded again 50 minutes after the first start.
    world.Destroy(&first->gameObject());
    world.StepFrames(1);
    EnergyTimer* second = Screen(world);
    // The second start overwrites the stamp, and the 50 minutes already waited are lost.
    EXPECT_EQ(store.GetString(key::kEnergyTime), world.Text(kTen + 50min));
    world.SetNow(kTen + 1h + 49min + 59s);
    world.StepFrames(1);
    // By the first start the hour would have been over long ago; by the second, one second is
    // still missing.
    EXPECT_EQ(store.GetInt(key::kEnergy), 0);
    world.SetNow(kTen + 1h + 50min);
    world.StepFrames(1);
    EXPECT_EQ(store.GetInt(key::kEnergy), 40);
    EXPECT_EQ(second->time->text, "00:00:00");
}

TEST(EnergyTimer, AStartTimeThatCannotBeReadStartsTheHourAgain) {
    for (const std::string text :
         {"garbage", "", "12/31/9999 23:59:59", "03/10/2028 10:00:00", "13/45/2026 10:00:00"}) {
        SCOPED_TRACE(text);
        ClockWorld world;
        ProgressStore store(world);
        // A bad stamp left from before is simply replaced when the timer starts.
        store.SetString(key::kEnergyTime, text);
        store.SetInt(key::kEnergy, 5);
        EnergyTimer* timer = Screen(world);
        EXPECT_EQ(store.GetString(key::kEnergyTime), world.Text(kTen));

        // One changed under the running screen is reported and renewed, and pays nothing.
        world.SetNow(kTen + 2h);
        // Two hours have passed since the start, so the balance would be refilled if the timer
        // took the unreadable stamp as an hour gone by.
        store.SetString(key::kEnergyTime, text);
        world.StepFrames(1);
        EXPECT_EQ(store.GetInt(key::kEnergy), 5);
        EXPECT_EQ(store.GetString(key::kEnergyTime), world.Text(kTen + 2h));
        EXPECT_EQ(timer->time->text, "00:59:59");
        EXPECT_TRUE(world.Logged("energyTime"));
        world.SetNow(kTen + 3h);
        world.StepFrames(1);
        // The hour counts from the renewal at kTen + 2h, so the refill comes at kTen + 3h.
        EXPECT_EQ(store.GetInt(key::kEnergy), 40);
    }
}

TEST(EnergyTimer, AClockSetBackUnderTheRunningTimerRefillsNoSooner) {
    ClockWorld world;
    ProgressStore store(world);
    store.SetInt(key::kEnergy, 3);
    EnergyTimer* timer = Screen(world);
    world.SetNow(kTen - 30min);
    world.StepFrames(1);
    // The start now lies 30 minutes ahead of the clock, which leaves an hour and a half, shown one
    // second short.
    EXPECT_EQ(timer->time->text, "01:29:59");
    world.SetNow(kTen + 59min);
    world.StepFrames(1);
    // The stamp was not moved back with the clock. Had it been renewed at kTen - 30min, the hour
    // would have ended at kTen + 30min and the balance would already be 40.
    EXPECT_EQ(store.GetInt(key::kEnergy), 3);
    world.SetNow(kTen + 1h);
    world.StepFrames(1);
    EXPECT_EQ(store.GetInt(key::kEnergy), 40);
}

}  // namespace
