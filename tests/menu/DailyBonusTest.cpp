/*
 * Drives the daily bonus through its handlers with a settable clock and checks which day becomes
 * ready, what collecting pays and what the calendar shows. The progress store holds the date
 * stamp, the next day and a state per day: 1 is ready, -1 collected, 0 neither. A typical test
 * fills the store, builds a Calendar, runs HubStart to compare the stamp with the clock, and then
 * presses handlers. The check has to run before the display, because it sets the state that the
 * display draws. Times are offsets from kTen, the clock's starting time in these tests.
 */
#include "menu/DailyBonus.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "MenuClock.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/ui/Label.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace {

using namespace menu_testing;
using menu::DailyBonus;
using progress::ProgressStore;
namespace key = progress::key;

// The hub's object with the daily bonus on it and a calendar of plain objects, the way the
// menu scene wires them; the handlers are reached by name, as the calendar's buttons reach
// them.
struct Calendar {
    // Builds the objects and fills in the component's references before the single frame at the
    // end, so the component starts with its wiring complete. The world owns what is created here;
    // the struct keeps plain pointers and must not outlive it.
    explicit Calendar(ClockWorld& world) : world(world) {
        hub = world.CreateObject("MainS");
        panel = world.CreateObject("dailyBonus");
        // Closing the calendar plays an animation before the panel is hidden, so the panel needs
        // an animator with the panel controller.
        panel->AddComponent<engine::Animator>()->SetController(engine::AnimatorController::Panel());
        panel->SetActive(false);
        auto* daily = hub->AddComponent<DailyBonus>();
        daily->dailyBonus = panel;
        for (std::size_t i = 0; i < DailyBonus::kDays; ++i) {
            // Slot i holds the objects of day i + 1; the names carry the day number, the arrays
            // count from 0.
            daily->receiveButton[i] = world.CreateObject("receive" + std::to_string(i + 1));
            daily->awardedButton[i] = world.CreateObject("awarded" + std::to_string(i + 1));
            daily->mainDaily[i] = world.CreateObject("tile" + std::to_string(i + 1));
            daily->todayMark[i] = world.CreateObject("today" + std::to_string(i + 1));
            daily->todayMark[i]->SetActive(false);
        }
        daily->rewardedPanel = world.CreateObject("rewardedPanel");
        daily->rewardedPanel->SetActive(false);
        daily->dailyCasher = world.CreateObject("dailyCasher");
        daily->dailyGolder = world.CreateObject("dailyGolder");
        daily->dailyCashR = world.CreateObject("dailyCashR")->AddComponent<engine::Label>();
        daily->dailyGoldR = world.CreateObject("dailyGoldR")->AddComponent<engine::Label>();
        daily->particles = world.CreateObject("particles");
        daily->particles->SetActive(false);
        bonus = daily;
        world.StepFrames(1);
    }

    // What the hub does at its start, step 3.
    void HubStart() {
        // The order matters: DayCheck may make a day ready, and ShowDailyState then draws that
        // state. The assertions also catch a handler name that nothing on the hub answers to.
        ASSERT_TRUE(hub->SendMessage("DayCheck"));
        ASSERT_TRUE(hub->SendMessage("ShowDailyState"));
    }
    void Press(std::string_view handler) { ASSERT_TRUE(hub->SendMessage(handler)); }
    bool Shown(const engine::Ref<engine::GameObject>& o) const { return o->activeSelf(); }

    ClockWorld& world;
    engine::GameObject* hub = nullptr;
    engine::GameObject* panel = nullptr;
    DailyBonus* bonus = nullptr;
};

// One row of the daily check: stampAge and nextDay are the state before it, the remaining fields
// what the store and the component must hold afterwards.
struct DayCase {
    const char* name;
    std::optional<engine::Clock::Duration> stampAge;  // no stamp when empty
    int nextDay;
    int sameDay;
    int readyDay;  // 0: none
    bool restamped;
    DailyBonus::Check check;
};

TEST(DailyBonus, TheDailyCheckMakesOneDayReadyPerNewDay) {
    // A new day means 24 full hours since the stamp, not a new calendar date: 23:59:59 is still
    // the same day and 24:00 is not. A negative age puts the stamp in the future and counts as the
    // same day. A next day of 0 or 7 lies outside the cycle of 1 to 6, so the date is renewed but
    // no day becomes ready.
    const DayCase cases[] = {
        {"first start", std::nullopt, 0, 0, 0, true, DailyBonus::Check::FirstDate},
        {"23:59 later", 23h + 59min, 3, 1, 0, false, DailyBonus::Check::SameDay},
        {"23:59:59 later", 23h + 59min + 59s, 3, 1, 0, false, DailyBonus::Check::SameDay},
        {"24:00 later", 24h, 3, 0, 3, true, DailyBonus::Check::NewDay},
        {"five days later", 5 * 24h + 3h, 3, 0, 3, true, DailyBonus::Check::NewDay},
        {"clock set back 2 h", -2h, 3, 1, 0, false, DailyBonus::Check::SameDay},
        {"clock set back 3 days", -72h, 3, 1, 0, false, DailyBonus::Check::SameDay},
        {"no day collected yet", 30h, 0, 0, 0, true, DailyBonus::Check::NewDay},
        {"next day out of range", 30h, 7, 0, 0, true, DailyBonus::Check::NewDay},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClockWorld world;
        ProgressStore store(world);
        // Without a stamp the age falls back to 0 and this value is not stored; that row expects a
        // new stamp at kTen anyway.
        const Time stamp = kTen - c.stampAge.value_or(0s);
        if (c.stampAge) store.SetString(key::kPlayDate, world.Text(stamp));
        store.SetInt(key::kNextDay, c.nextDay);
        Calendar calendar(world);

        calendar.HubStart();

        EXPECT_EQ(calendar.bonus->lastCheck(), c.check);
        EXPECT_EQ(store.GetInt(key::kSameDay), c.sameDay);
        EXPECT_EQ(DailyBonus::ReadyDay(store), c.readyDay);
        // No other day may change. After five days away, only day 3 is ready and days 4 to 7 stay
        // 0, so missed days do not pile up.
        for (int d = 1; d <= 7; ++d) {
            if (d != c.readyDay) {
                EXPECT_EQ(store.GetInt(key::Day(d)), 0) << "day " << d;
            }
        }
        // On the same day the old stamp must stay. Renewing it at each visit would push the 24
        // hours ahead again and again, and a player who looks in often would never reach a new
        // day.
        EXPECT_EQ(store.GetString(key::kPlayDate), world.Text(c.restamped ? kTen : stamp));
        if (c.restamped) {
            EXPECT_EQ(calendar.bonus->newStringDate, world.Text(kTen));
        }
        if (c.readyDay != 0) {
            const auto i = static_cast<std::size_t>(c.readyDay - 1);
            EXPECT_TRUE(calendar.Shown(calendar.bonus->receiveButton[i]));
        }
    }
}

TEST(DailyBonus, AClockTurnedBackAndForthNeverPaysTwice) {
    ClockWorld world;
    ProgressStore store(world);
    store.SetString(key::kPlayDate, world.Text(kTen - 24h));
    store.SetInt(key::kNextDay, 2);
    Calendar calendar(world);
    calendar.HubStart();
    ASSERT_EQ(DailyBonus::ReadyDay(store), 2);
    calendar.Press("DailyRewardCollect");
    // Day 2 pays 300, and the stamp now stands at kTen, from which the following times are
    // measured.
    ASSERT_EQ(store.GetInt(key::kCash), 300);

    // Back a day, then forward to just short of a day after the paid one: nothing.
    for (const Time t : {kTen - 24h, kTen - 30h, kTen + 23h}) {
        // None of these times may move the stamp. If the clock at kTen - 30h renewed it, kTen +
        // 23h would look 53 hours later and make another day ready.
        world.SetNow(t);
        calendar.HubStart();
        EXPECT_EQ(DailyBonus::ReadyDay(store), 0);
        EXPECT_EQ(store.GetInt(key::kSameDay), 1);
    }
    // A clock set ten days forward pays one day, not ten.
    world.SetNow(kTen + 240h);
    calendar.HubStart();
    // 240 hours are far past the limit, yet only the next day of the cycle, day 3, becomes ready
    // and day 4 stays 0.
    EXPECT_EQ(DailyBonus::ReadyDay(store), 3);
    EXPECT_EQ(store.GetInt(key::Day(4)), 0);
    EXPECT_EQ(store.GetInt(key::kSameDay), 0);
}

// A date that cannot be used is replaced by the present time, and the day counts as already used.
// Treating it as a new day would let a damaged stamp pay out. A stamp two years ahead belongs here
// too, although one three days ahead is accepted as the same day.
TEST(DailyBonus, UnreadableStoredDatesStartTheCountAgainAndPayNothing) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"garbage", "yesterday-ish"},           {"empty", ""},
        {"year 9999", "12/31/9999 23:59:59"},   {"two years ahead", "03/10/2028 10:00:00"},
        {"no such day", "02/30/2026 10:00:00"}, {"half a date", "03/09/2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClockWorld world;
        ProgressStore store(world);
        store.SetString(key::kPlayDate, c.text);
        // The place in the cycle and the cash are set to values other than 0 so that a reset of
        // either would show.
        store.SetInt(key::kNextDay, 4);
        store.SetInt(key::kCash, 75);
        Calendar calendar(world);

        calendar.HubStart();

        EXPECT_EQ(calendar.bonus->lastCheck(), DailyBonus::Check::Restarted);
        EXPECT_EQ(store.GetString(key::kPlayDate), world.Text(kTen));
        EXPECT_EQ(store.GetInt(key::kSameDay), 1);
        EXPECT_EQ(DailyBonus::ReadyDay(store), 0);
        EXPECT_EQ(store.GetInt(key::kNextDay), 4);
        EXPECT_EQ(store.GetInt(key::kCash), 75);
        EXPECT_TRUE(world.Logged("PlayDate"));

        // The day after, the cycle goes on where it was.
        world.SetNow(kTen + 24h);
        calendar.HubStart();
        // The renewed stamp is kTen, so the full 24 hours have passed and day 4, kept through the
        // restart, becomes ready.
        EXPECT_EQ(DailyBonus::ReadyDay(store), 4);
    }
}

TEST(DailyBonus, ADateWrittenInAnotherCultureIsReadWhenItCanOnlyMeanOneDay) {
    struct Case {
        const char* name;
        std::string culture;  // the world's
        std::string text;
        DailyBonus::Check check;
    };
    const Case cases[] = {
        {"German, a day old", "invariant", "09.03.2026 10:00:00", DailyBonus::Check::NewDay},
        {"US with AM/PM, an hour old", "invariant", "3/10/2026 9:00:00 AM",
         DailyBonus::Check::SameDay},
        {"Japanese, two days old", "en-GB", "2026/03/08 9:59:59", DailyBonus::Check::NewDay},
        // Read as 1 Feb or as 2 Jan: a month apart, so neither is trusted.
        {"day and month both possible", "de-DE", "01/02/2026 10:00:00",
         DailyBonus::Check::Restarted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClockWorld world;
        // The culture has to be in place before the check reads the stored text, because it takes
        // part in how day and month are told apart.
        engine::Culture::Of(world) = *engine::Culture::Find(c.culture);
        ProgressStore store(world);
        store.SetString(key::kPlayDate, c.text);
        store.SetInt(key::kNextDay, 2);
        Calendar calendar(world);
        calendar.HubStart();
        EXPECT_EQ(calendar.bonus->lastCheck(), c.check);
        // Only a date read as a day or more old makes day 2 ready. The same day and the restarted
        // count both leave nothing to collect.
        EXPECT_EQ(DailyBonus::ReadyDay(store), c.check == DailyBonus::Check::NewDay ? 2 : 0);
    }
}

TEST(DailyBonus, TheCalendarShowsReadyAndCollectedDays) {
    ClockWorld world;
    ProgressStore store(world);
    // Covers the three known states and one stray value. The 5 must look like a 0: its tile shows,
    // with neither a receive button nor the collected sign.
    const int states[] = {-1, -1, 1, 0, 5, 0};  // 5: neither ready nor collected
    for (int d = 1; d <= 6; ++d)
        store.SetInt(key::Day(d), states[d - 1]);
    // A stamp one hour old makes this the same day, so the check readies nothing and the states
    // above reach the display as written.
    store.SetString(key::kPlayDate, world.Text(kTen - 1h));
    Calendar calendar(world);
    calendar.HubStart();
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE("day " + std::to_string(i + 1));
        // Only the third day is 1, so only its receive button may show.
        EXPECT_EQ(calendar.Shown(calendar.bonus->receiveButton[i]), i == 2);
        EXPECT_EQ(calendar.Shown(calendar.bonus->awardedButton[i]), states[i] == -1);
        EXPECT_EQ(calendar.Shown(calendar.bonus->mainDaily[i]), states[i] != -1);
    }
}

// The days whose "today" mark shows, as a list of day numbers.
std::vector<int> MarkedDays(const Calendar& calendar) {
    // Days come out in rising order, counted from 1, so comparing the list checks both which day
    // is marked and that no second mark is on.
    std::vector<int> marked;
    for (std::size_t i = 0; i < DailyBonus::kDays; ++i)
        if (calendar.Shown(calendar.bonus->todayMark[i])) marked.push_back(static_cast<int>(i) + 1);
    return marked;
}

// Whatever day of the cycle comes up, the calendar marks that one day as today's, and no day
// when nothing is left to collect today.
TEST(DailyBonus, TodaysMarkIsOnTheDayToCollectAndNowhereElse) {
    struct Case {
        const char* what;
        int collectedUpTo;  // days 1..collectedUpTo are collected
        int nextDay;
        engine::Clock::Duration stampAge;
        std::vector<int> marked;
    };
    // The ages vary beyond 24 hours to show that a longer absence does not change the day: more
    // than four days away before day 3 still marks day 3. The last two rows are under 24 hours
    // old, so nothing is ready and the list is empty.
    const Case cases[] = {
        {"day 1 of a new cycle", 0, 1, 24h, {1}},
        {"day 2", 1, 2, 24h, {2}},
        {"day 3", 2, 3, 25h, {3}},
        {"day 4", 3, 4, 24h, {4}},
        {"day 5", 4, 5, 30h, {5}},
        {"day 6, the big reward", 5, 6, 24h, {6}},
        {"three days missed before day 3", 2, 3, 4 * 24h + 5h, {3}},
        {"today's day 3 already collected", 3, 4, 2h, {}},
        {"not a new day yet, nothing ready", 0, 1, 23h, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClockWorld world;
        ProgressStore store(world);
        // Days before the next one are stored as collected, as they would be after playing the
        // cycle up to that point.
        for (int d = 1; d <= c.collectedUpTo; ++d)
            store.SetInt(key::Day(d), -1);
        store.SetInt(key::kNextDay, c.nextDay);
        store.SetString(key::kPlayDate, world.Text(kTen - c.stampAge));
        Calendar calendar(world);
        calendar.HubStart();
        EXPECT_EQ(MarkedDays(calendar), c.marked);
        for (int d : c.marked) {
            const auto i = static_cast<std::size_t>(d - 1);
            EXPECT_TRUE(calendar.Shown(calendar.bonus->receiveButton[i]))
                << "the marked day is the one its receive button pays";
        }
    }
}

// Collecting takes the mark off; after day 6 the finished cycle marks nothing until the next
// new day marks day 1.
TEST(DailyBonus, TodaysMarkMovesOnWithCollectingAndAFinishedCycle) {
    ClockWorld world;
    ProgressStore store(world);
    for (int d = 1; d <= 5; ++d)
        store.SetInt(key::Day(d), -1);
    store.SetInt(key::kNextDay, 6);
    store.SetString(key::kPlayDate, world.Text(kTen - 24h));
    Calendar calendar(world);
    // The check renews the stamp to kTen. That is why the finished cycle cannot go straight on to
    // day 1 when the calendar is opened again below.
    calendar.HubStart();
    EXPECT_EQ(MarkedDays(calendar), std::vector<int>{6});

    calendar.Press("DailyReward");
    calendar.Press("DailyRewardCollect");
    EXPECT_EQ(MarkedDays(calendar), std::vector<int>{});
    calendar.Press("OnDailyBonus");
    EXPECT_EQ(MarkedDays(calendar), std::vector<int>{}) << "the same day, after the cycle ended";

    // 24 hours after the renewed stamp the next new day comes, and the cycle, set back by
    // collecting day 6, begins at day 1.
    world.SetNow(kTen + 24h);
    calendar.HubStart();
    calendar.Press("OnDailyBonus");
    EXPECT_EQ(MarkedDays(calendar), std::vector<int>{1});
}

TEST(DailyBonus, TheRewardPopUpShowsTheReadyDaysCurrencyAndAmount) {
    struct Case {
        int day;
        bool cash;
        const char* amount;
    };
    // Days 4 and 6 pay gold and the others cash, so each row also checks that the other currency's
    // picture is hidden.
    for (const Case c : {Case{1, true, "200"}, Case{2, true, "300"}, Case{3, true, "500"},
                         Case{4, false, "50"}, Case{5, true, "700"}, Case{6, false, "100"}}) {
        SCOPED_TRACE("day " + std::to_string(c.day));
        ClockWorld world;
        ProgressStore store(world);
        // The day is made ready directly in the store and no daily check runs, so the pop-up
        // depends on the stored state alone.
        store.SetInt(key::Day(c.day), 1);
        Calendar calendar(world);
        calendar.Press("DailyReward");
        DailyBonus& b = *calendar.bonus;
        EXPECT_TRUE(calendar.Shown(b.rewardedPanel));
        EXPECT_EQ(calendar.Shown(b.dailyCasher), c.cash);
        EXPECT_EQ(calendar.Shown(b.dailyGolder), !c.cash);
        EXPECT_EQ((c.cash ? b.dailyCashR : b.dailyGoldR)->text, c.amount);
    }
    // With no day ready the pop-up stays shut.
    ClockWorld world;
    // An empty store has no day with state 1, so there is no reward to show.
    Calendar calendar(world);
    calendar.Press("DailyReward");
    EXPECT_FALSE(calendar.Shown(calendar.bonus->rewardedPanel));
}

TEST(DailyBonus, CollectingPaysTheReadyDayAndMovesTheCycleOn) {
    struct Case {
        int day;
        int cashBefore, goldBefore;
        int cashAfter, goldAfter;
        int nextDay;
    };
    // Day 4 adds 50 gold to 10 and leaves the 40 cash alone; day 5 adds 700 cash to 100 and leaves
    // the 3 gold. Day 6 takes gold from 7 to 107 and sends the next day back to 1.
    const Case cases[] = {
        {1, 0, 0, 200, 0, 2},
        {4, 40, 10, 40, 60, 5},
        {5, 100, 3, 800, 3, 6},
        {6, 0, 7, 0, 107, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.day));
        ClockWorld world;
        ProgressStore store(world);
        for (int d = 1; d < c.day; ++d)
            store.SetInt(key::Day(d), -1);
        store.SetInt(key::Day(c.day), 1);
        store.SetInt(key::kCash, c.cashBefore);
        store.SetInt(key::kGold, c.goldBefore);
        Calendar calendar(world);
        // The presses follow the player's path: open the calendar, open the reward pop-up,
        // collect.
        calendar.Press("OnDailyBonus");
        calendar.Press("DailyReward");
        calendar.Press("DailyRewardCollect");

        EXPECT_EQ(store.GetInt(key::kCash), c.cashAfter);
        EXPECT_EQ(store.GetInt(key::kGold), c.goldAfter);
        EXPECT_EQ(store.GetInt(key::kNextDay), c.nextDay);
        const auto i = static_cast<std::size_t>(c.day - 1);
        // The calendar is redrawn by the collecting itself: the collected sign replaces the tile
        // and the receive button without another check.
        EXPECT_TRUE(calendar.Shown(calendar.bonus->awardedButton[i]));
        EXPECT_FALSE(calendar.Shown(calendar.bonus->mainDaily[i]));
        EXPECT_FALSE(calendar.Shown(calendar.bonus->receiveButton[i]));
        if (c.day == 6) {
            // After day 6 the whole row is cleared. Days left at -1 would still show as collected
            // in the next cycle.
            for (int d = 1; d <= 7; ++d)
                EXPECT_EQ(store.GetInt(key::Day(d)), 0) << "day " << d;
            // A key that was not written also reads as 0, so HasKey is needed to show that the
            // reset really wrote day 7.
            EXPECT_TRUE(store.HasKey(key::Day(7)));
        } else {
            EXPECT_EQ(store.GetInt(key::Day(c.day)), -1);
        }
        // A second press in the pop-up's last moments pays nothing more.
        calendar.Press("DailyRewardCollect");
        EXPECT_EQ(store.GetInt(key::kCash), c.cashAfter);
        EXPECT_EQ(store.GetInt(key::kGold), c.goldAfter);
    }
}

TEST(DailyBonus, CollectWithNoReadyDayPaysNothingButClosesAfterTheWait) {
    ClockWorld world;
    ProgressStore store(world);
    store.SetInt(key::kCash, 10);
    store.SetInt(key::Day(1), -1);
    Calendar calendar(world);
    calendar.Press("OnDailyBonus");
    ASSERT_TRUE(calendar.panel->activeSelf());
    // DailyReward keeps the pop-up shut when no day is ready, so it is opened by hand to give the
    // collect press something to close.
    calendar.bonus->rewardedPanel->SetActive(true);

    calendar.Press("DailyRewardCollect");
    EXPECT_EQ(store.GetInt(key::kCash), 10);
    // The particles play even though nothing is paid, and the closing that follows is the same.
    EXPECT_TRUE(calendar.Shown(calendar.bonus->particles));
    // The wait ends between 1.4 and 1.6 seconds after the press; before that, the pop-up and the
    // calendar both have to stay open.
    world.StepSeconds(1.4);
    EXPECT_TRUE(calendar.Shown(calendar.bonus->rewardedPanel));
    EXPECT_TRUE(calendar.panel->activeSelf());
    world.StepSeconds(0.2);
    EXPECT_FALSE(calendar.Shown(calendar.bonus->particles));
    EXPECT_FALSE(calendar.Shown(calendar.bonus->rewardedPanel));
    // The close animation runs and then hides the calendar.
    world.StepSeconds(0.5);
    EXPECT_FALSE(calendar.panel->activeSelf());
}

}  // namespace
