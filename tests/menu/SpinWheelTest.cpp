/*
 * Drives the prize wheel through its button handlers and checks what follows in the wheel's state,
 * the visible panels and the stored keys. One round runs from a press through the turn and the
 * reward panel to the collect press, after which the panel closes within 1.1 s. A new spin is
 * refused until the prize is collected, so tests that spin repeatedly walk the whole round. The
 * free spin depends on the flag under kSpin and the stamp under kSpinTime. While kRoze is unset
 * the wheel grants a spin at startup, so a test that must begin without one sets it to -1
 * beforehand.
 */
#include "menu/SpinWheel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "MenuClock.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Label.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace {

using namespace menu_testing;
using menu::SpinWheel;
using progress::ProgressStore;
namespace key = progress::key;

// The wheel screen with its panels and labels as plain objects; buttons reach the wheel by
// handler name.
struct WheelScreen {
    // Stored keys that the wheel should find at startup must be written before this runs, because
    // the constructor already steps a frame. The world is kept by reference and has to outlive the
    // screen.
    explicit WheelScreen(ClockWorld& world, std::vector<int> prizes = {3, 2, 1, 5, 7, 4, 6, 8})
        : world(world) {
        engine::GameObject* object = world.CreateObject("Wheel");
        wheel = object->AddComponent<SpinWheel>();
        wheel->prize = std::move(prizes);
        // Panels and icons begin inactive, so finding one active later proves that the wheel
        // switched it on.
        auto hidden = [&](const char* name) {
            engine::GameObject* o = world.CreateObject(name);
            o->SetActive(false);
            return o;
        };
        wheel->gold = hidden("goldIcon");
        wheel->cash = hidden("cashIcon");
        wheel->energy = hidden("energyIcon");
        wheel->gernade = hidden("gernadeIcon");
        wheel->rewardPanel = hidden("rewardPanel");
        wheel->goldPanel = hidden("goldPanel");
        wheel->cashPanel = hidden("cashPanel");
        wheel->energyPanel = hidden("energyPanel");
        wheel->particles = hidden("particles");
        wheel->time = world.CreateObject("time")->AddComponent<engine::Label>();
        wheel->goldCount = world.CreateObject("goldCount")->AddComponent<engine::Label>();
        // Both notices begin active, which leaves it to the wheel to hide the one that does not
        // apply.
        wheel->freeSpinReady = world.CreateObject("ready");
        wheel->freeSpinWaiting = world.CreateObject("waiting");
        wheel->freeSpinButton = world.CreateObject("FreeSpin")->AddComponent<engine::Button>();
        wheel->freeSpinShade = hidden("freeSpinUsed");
        // The frame comes last so that the wheel starts with its prizes, panels and labels already
        // assigned.
        world.StepFrames(1);
    }
    // A failed assertion in here ends only this helper, not the calling test, which carries on
    // with its next line.
    void Press(std::string_view handler) { ASSERT_TRUE(wheel->gameObject().SendMessage(handler)); }
    // Lets the turn run out.
    void WaitForStop() {
        // The limit of 600 frames keeps a wheel that never stops from hanging the run; the
        // assertion below then reports it.
        for (int i = 0; i < 600 && wheel->spinning; ++i)
            world.StepFrames(1);
        ASSERT_FALSE(wheel->spinning);
    }
    float ZAngle() const { return wheel->transform().localEulerAngles().z; }

    ClockWorld& world;
    SpinWheel* wheel = nullptr;
};

// The angle is cut to a whole number of degrees: 360 / 7 is about 51.43, and 51 is expected. With
// one segment the whole turn belongs to it.
TEST(SpinWheel, SegmentsShareTheTurnInWholeDegrees) {
    for (const auto& [count, angle] : {std::pair{8, 45.0f}, {7, 51.0f}, {1, 360.0f}}) {
        ClockWorld world;
        WheelScreen screen(world, std::vector<int>(static_cast<std::size_t>(count), 3));
        EXPECT_EQ(screen.wheel->anglePerItem, angle) << count << " segments";
    }
}

// The final angle is one full turn plus 45 degrees for each segment before the drawn one. Segment
// 3 gives 360 + 135 = 495, while the transform shows the same position within a single turn, 135.
// Sixty rounds give the draw room to reach all eight segments, which the set of drawn numbers
// confirms at the end.
TEST(SpinWheel, EveryTurnStopsTheDrawnSegmentAtThePointerAfterOneFullTurn) {
    ClockWorld world;
    ProgressStore store(world);
    WheelScreen screen(world);
    std::set<int> drawn;
    bool sawSegmentThree = false;
    for (int spin = 0; spin < 60; ++spin) {
        // Each press uses up the free spin, so it is handed back before every round.
        store.SetInt(key::kSpin, 1);
        screen.Press("Spin");
        ASSERT_TRUE(screen.wheel->spinning);
        EXPECT_EQ(screen.wheel->randomTime, 1);
        const int item = screen.wheel->itemNumber;
        drawn.insert(item);
        // Part way through, the wheel is still on its way.
        world.StepSeconds(1.0);
        EXPECT_TRUE(screen.wheel->spinning);
        screen.WaitForStop();
        EXPECT_FLOAT_EQ(screen.wheel->wheelAngle(), 45.0f * static_cast<float>(item) + 360.0f);
        EXPECT_NEAR(screen.ZAngle(), 45.0f * static_cast<float>(item), 0.01f);
        if (item == 3) {
            sawSegmentThree = true;
            EXPECT_FLOAT_EQ(screen.wheel->wheelAngle(), 495.0f);
        }
        EXPECT_TRUE(screen.wheel->rewardPanel->activeSelf());
        // Without collecting, the next press of Spin would be refused; the 1.1 s after it let the
        // panel close.
        screen.Press("OnCollect");
        world.StepSeconds(1.1);
        EXPECT_FALSE(screen.wheel->rewardPanel->activeSelf());
    }
    EXPECT_TRUE(sawSegmentThree);
    EXPECT_EQ(drawn.size(), 8u);
}

// Using the spin clears the flag and stamps the current time, and the wait is counted from that
// stamp. The labels read one second below the round figure: 12 h less 1 h 30 min shows 10:29:59.
// At 11:59:59 the label therefore already says 00:00:00 although the spin is still held back; it
// returns only at the full 12 h.
TEST(SpinWheel, TheFreeSpinComesBackTwelveHoursAfterItWasUsed) {
    struct Step {
        engine::Clock::Duration after;
        int spin;
        const char* label;
    };
    const Step steps[] = {
        {0s, 0, "11:59:59"},
        {1h + 30min, 0, "10:29:59"},
        {11h + 59min + 59s, 0, "00:00:00"},
        {12h, 1, "00:00:00"},
    };
    ClockWorld world;
    ProgressStore store(world);
    store.SetInt(key::kSpin, 1);
    WheelScreen screen(world);
    screen.Press("Spin");
    EXPECT_EQ(store.GetInt(key::kSpin), 0);
    EXPECT_EQ(store.GetString(key::kSpinTime), world.Text(kTen));
    for (const Step& s : steps) {
        // Each step is set from kTen, not from the step before, so the frames run in between do
        // not add up.
        world.SetNow(kTen + s.after);
        world.StepFrames(1);
        EXPECT_EQ(store.GetInt(key::kSpin), s.spin) << s.label;
        EXPECT_EQ(screen.wheel->time->text, s.label);
        // The countdown shows while the spin is waited for, the ready notice once it is back.
        EXPECT_EQ(screen.wheel->freeSpinReady->activeSelf(), s.spin == 1);
        EXPECT_EQ(screen.wheel->freeSpinWaiting->activeSelf(), s.spin == 0);
        // The free spin's button takes presses, and looks it, only while there is one to take.
        EXPECT_EQ(screen.wheel->freeSpinButton->interactable(), s.spin == 1) << s.label;
        EXPECT_EQ(screen.wheel->freeSpinShade->activeSelf(), s.spin == 0) << s.label;
    }
}

// The stamp is 30 h old, well past the 12 h wait, so the spin must be back although no wheel was
// running meanwhile.
TEST(SpinWheel, AFreeSpinIsAvailableThirtyHoursAfterTheLastOne) {
    ClockWorld world;
    ProgressStore store(world);
    store.SetInt(key::kSpin, 0);
    // With the first-run grant marked as made, the spin can only come from the elapsed time.
    store.SetInt(key::kRoze, -1);
    store.SetString(key::kSpinTime, world.Text(kTen - 30h));
    WheelScreen screen(world);
    world.StepFrames(1);
    EXPECT_EQ(store.GetInt(key::kSpin), 1);
    screen.Press("Spin");
    EXPECT_TRUE(screen.wheel->spinning);
}

TEST(SpinWheel, AUsedFreeSpinTurnsNothing) {
    ClockWorld world;
    ProgressStore store(world);
    store.SetInt(key::kRoze, -1);
    store.SetInt(key::kSpin, 0);
    store.SetString(key::kSpinTime, world.Text(kTen - 1h));
    WheelScreen screen(world);
    screen.Press("Spin");
    EXPECT_FALSE(screen.wheel->spinning);
    // The refused press must leave the old stamp alone, or every try would push the next free spin
    // further away.
    EXPECT_EQ(store.GetString(key::kSpinTime), world.Text(kTen - 1h));
}

// Covers the price at its edge, with 9 gold refused and exactly 10 accepted, and then the lock.
// Every segment carries code 3, which pays cash, so the prize cannot disturb the gold balances
// compared here.
TEST(SpinWheel, ThePaidSpinCostsTenGoldAndLocksForFiveSeconds) {
    ClockWorld world;
    ProgressStore store(world);
    store.SetInt(key::kGold, 9);
    WheelScreen screen(world, std::vector<int>(8, 3));
    screen.Press("OnGoldSpin");
    EXPECT_TRUE(screen.wheel->goldPanel->activeSelf());
    EXPECT_FALSE(screen.wheel->spinning);
    EXPECT_EQ(store.GetInt(key::kGold), 9);

    // The panel is closed by hand so that the check during the lock would notice it opening again.
    screen.wheel->goldPanel->SetActive(false);
    store.SetInt(key::kGold, 10);
    screen.Press("OnGoldSpin");
    EXPECT_EQ(store.GetInt(key::kGold), 0);
    EXPECT_TRUE(screen.wheel->spinning);
    // The free spin is not touched by a paid one.
    EXPECT_EQ(store.GetInt(key::kSpin), 1);
    screen.WaitForStop();
    screen.Press("OnCollect");
    world.StepSeconds(1.1);

    // Within the lock a press does nothing at all, not even the top-up panel.
    store.SetInt(key::kGold, 25);
    // With 25 gold the balance covers the price, so only the lock can be what refuses this press.
    // Once it has run out the same balance drops to 15.
    screen.Press("OnGoldSpin");
    EXPECT_FALSE(screen.wheel->spinning);
    EXPECT_FALSE(screen.wheel->goldPanel->activeSelf());
    EXPECT_EQ(store.GetInt(key::kGold), 25);

    world.StepSeconds(2.0);  // past 5 s since the paid spin
    screen.Press("OnGoldSpin");
    EXPECT_TRUE(screen.wheel->spinning);
    EXPECT_EQ(store.GetInt(key::kGold), 15);
}

// Two stages block a new spin: the turn itself, and the time between the stop and the collect
// press. Code 7 pays cash, which leaves the 30 gold as a clear sign of whether a refused spin was
// charged.
TEST(SpinWheel, ASpinIsRefusedWithoutChargeWhileAPrizeIsOnItsWay) {
    ClockWorld world;
    ProgressStore store(world);
    store.SetInt(key::kGold, 30);
    WheelScreen screen(world, std::vector<int>(8, 7));
    screen.Press("Spin");
    ASSERT_TRUE(screen.wheel->spinning);
    screen.Press("OnGoldSpin");
    EXPECT_EQ(store.GetInt(key::kGold), 30);
    screen.WaitForStop();
    // The prize waits to be collected: neither spin may draw another over it.
    store.SetInt(key::kSpin, 1);
    screen.Press("Spin");
    screen.Press("OnGoldSpin");
    EXPECT_FALSE(screen.wheel->spinning);
    EXPECT_EQ(store.GetInt(key::kGold), 30);
    EXPECT_EQ(store.GetInt(key::kSpin), 1);
}

// Every segment gets the same code, so the outcome does not depend on which one is drawn. Codes 0
// and 9 pay nothing and show no icon, yet their round still ends with the particles and the
// closing panel.
TEST(SpinWheel, TheCollectedPrizeIsTheDrawnSegmentsCode) {
    struct Case {
        int code;
        const char* key;
        int gain;
        const char* icon;  // nullptr: none
    };
    const Case cases[] = {
        {7, "cash", 200, "cashIcon"},     {3, "cash", 200, "cashIcon"},
        {5, "gernade", 1, "gernadeIcon"}, {8, "gernade", 1, "gernadeIcon"},
        {2, "gold", 5, "goldIcon"},       {4, "gold", 5, "goldIcon"},
        {1, "energy", 5, "energyIcon"},   {6, "energy", 5, "energyIcon"},
        {0, nullptr, 0, nullptr},         {9, nullptr, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        ClockWorld world;
        ProgressStore store(world);
        // Starting each counter at 10 tells adding from overwriting, and shows a gain landing
        // under the wrong key.
        for (const char* k : {"cash", "gold", "energy", "gernade"})
            store.SetInt(k, 10);
        WheelScreen screen(world, std::vector<int>(8, c.code));
        screen.Press("Spin");
        screen.WaitForStop();
        SpinWheel& w = *screen.wheel;
        for (const auto& icon : {w.cash, w.gold, w.energy, w.gernade})
            EXPECT_EQ(icon->activeSelf(), c.icon != nullptr && icon->name() == c.icon)
                << icon->name();
        screen.Press("OnCollect");
        // The prize is paid once: for code 7 cash ends at 210, where a second payment would make
        // it 410.
        screen.Press("OnCollect");  // a second press before the panel closes
        for (const char* k : {"cash", "gold", "energy", "gernade"})
            EXPECT_EQ(store.GetInt(k),
                      10 + (c.key != nullptr && std::string(k) == c.key ? c.gain : 0))
                << k;
        EXPECT_TRUE(w.particles->activeSelf());
        world.StepSeconds(1.1);
        EXPECT_FALSE(w.particles->activeSelf());
        EXPECT_FALSE(w.rewardPanel->activeSelf());
    }
}

// The stamp equals the current time, so the cooldown alone would withhold the spin for 12 h. With
// kRoze unset the wheel grants it anyway and writes -1, which keeps later starts from granting
// another.
TEST(SpinWheel, TheWheelsOwnFirstRunGrantsOneFreeSpin) {
    ClockWorld world;
    ProgressStore store(world);
    store.SetInt(key::kSpin, 0);
    store.SetString(key::kSpinTime, world.Text(kTen));
    WheelScreen screen(world);
    EXPECT_EQ(store.GetInt(key::kSpin), 1);
    EXPECT_EQ(store.GetInt(key::kRoze), -1);
}

// A stamp that is missing, unreadable or far in the future is replaced by the current time and
// logged, so the player waits 12 h at most from now. A stamp only two hours ahead is kept, and its
// wait ends at 2 h + 12 h = 14 h.
TEST(SpinWheel, ASpinTimeThatCannotBeReadStartsTheCooldownAgain) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
        const char* label;
    };
    const Case cases[] = {
        {"garbage", "not a date", "11:59:59"},
        {"empty", "", "11:59:59"},
        {"absent", std::nullopt, "11:59:59"},
        {"year 9999", "12/31/9999 23:59:59", "11:59:59"},
        {"two years ahead", "03/10/2028 10:00:00", "11:59:59"},
        // A clock set back two hours keeps the stamp: the wait is two hours longer.
        {"clock set back", "03/10/2026 12:00:00", "13:59:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClockWorld world;
        ProgressStore store(world);
        store.SetInt(key::kRoze, -1);
        store.SetInt(key::kSpin, 0);
        if (c.text) store.SetString(key::kSpinTime, *c.text);
        WheelScreen screen(world);
        world.StepFrames(1);
        EXPECT_EQ(screen.wheel->time->text, c.label);
        EXPECT_EQ(store.GetInt(key::kSpin), 0);
        // The label tells the two outcomes apart, since a kept stamp shows more than twelve hours.
        const bool restarted = std::string(c.label) == "11:59:59";
        if (restarted) {
            EXPECT_EQ(store.GetString(key::kSpinTime), world.Text(kTen));
            EXPECT_TRUE(world.Logged("spin"));
        }
        world.SetNow(kTen + (restarted ? 12h : 14h));
        world.StepFrames(1);
        EXPECT_EQ(store.GetInt(key::kSpin), 1);
    }
}

// The end value has to be 1 for the wheel to come to rest on the drawn segment, and a midpoint
// above 0.5 means more than half the way is done in half the time.
TEST(SpinWheel, EveryEasingCurveStartsAtRestAndEndsOnTheTarget) {
    SpinWheel wheel;
    for (const SpinWheel::EasingCurve& curve : wheel.animationCurves) {
        EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 0.0f);
        EXPECT_NEAR(curve.Evaluate(1.0f), 1.0f, 1e-6f);
        EXPECT_GT(curve.Evaluate(0.5f), 0.5f);  // fast first, slow at the end
    }
}

}  // namespace
