/*
 * Checks the per-world event hub that carries ammo and kill reports to listeners and remembers the
 * mission being played. Each registration names an owning component, and the tests destroy that
 * owner's object and step the world to see its handler, or the mission it set, go away. Reports
 * reach the handlers during the call itself, so results are checked without stepping a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/engine/World.h"
#include "play/MissionEvents.h"

namespace {

using play::MissionEvents;
using testing_support::TestWorld;

// Has no behaviour of its own; it only serves as the owner whose lifetime bounds a registration.
class Listener : public engine::Component {};

TEST(MissionEvents, EveryLivingListenerHearsEachReportAndADestroyedOneNoLonger) {
    TestWorld w;
    MissionEvents& events = MissionEvents::Of(w);
    auto* hud = w.CreateObject("hud")->AddComponent<Listener>();
    auto* counter = w.CreateObject("counter")->AddComponent<Listener>();
    std::vector<std::string> heard;
    events.OnAmmoChanged(*hud, [&](const MissionEvents::Ammo& ammo) {
        heard.push_back("hud " + std::to_string(ammo.bulletsLeft) + "/" +
                        std::to_string(ammo.bulletsPerClip) + " spare " +
                        std::to_string(ammo.spare.value_or(-1)));
    });
    events.OnKillReported(*counter, [&] { heard.push_back("kill"); });

    events.ReportAmmo({29, 30, 90});
    events.ReportKill();
    // With no spare count given, the handler's value_or prints -1.
    events.ReportAmmo({1, 1, std::nullopt});
    EXPECT_EQ(heard, (std::vector<std::string>{"hud 29/30 spare 90", "kill", "hud 1/1 spare -1"}));

    // The step lets the destruction take effect before the next reports. The counter's object
    // lives on, so only its kill is heard.
    w.Destroy(&hud->gameObject());
    w.StepFrames(1);
    heard.clear();
    events.ReportAmmo({28, 30, 90});
    events.ReportKill();
    EXPECT_EQ(heard, (std::vector<std::string>{"kill"}));
}

// A listener may register others while a report goes round; the round in progress reaches
// everyone who was listening when it began, once, and the new ones hear the next report.
TEST(MissionEvents, AListenerThatRegistersAnotherDuringAReportLeavesTheRoundIntact) {
    TestWorld w;
    MissionEvents& events = MissionEvents::Of(w);
    auto* a = w.CreateObject("a")->AddComponent<Listener>();
    auto* b = w.CreateObject("b")->AddComponent<Listener>();
    int aHeard = 0, bHeard = 0, lateHeard = 0;
    events.OnKillReported(*a, [&] {
        ++aHeard;
        // Only the first round adds handlers, so the second finds exactly eight. If the handlers
        // sat in a vector walked in place, eight additions could move its storage under the loop.
        if (aHeard == 1)
            for (int i = 0; i < 8; ++i)
                events.OnKillReported(*a, [&] { ++lateHeard; });
    });
    events.OnKillReported(*b, [&] { ++bHeard; });

    events.ReportKill();
    EXPECT_EQ(aHeard, 1);
    EXPECT_EQ(bHeard, 1);
    EXPECT_EQ(lateHeard, 0);
    events.ReportKill();
    EXPECT_EQ(lateHeard, 8);
}

TEST(MissionEvents, TheMissionPlayedIsKnownOnlyWhileItsControllerLives) {
    TestWorld w;
    MissionEvents& events = MissionEvents::Of(w);
    // Zero stands for no mission, both before one is set and after its controller is gone.
    EXPECT_EQ(events.mission(), 0);
    auto* controller = w.CreateObject("canvas")->AddComponent<Listener>();
    events.SetMission(*controller, 12);
    EXPECT_EQ(events.mission(), 12);
    w.Destroy(&controller->gameObject());
    w.StepFrames(1);
    EXPECT_EQ(events.mission(), 0);
}

TEST(MissionEvents, TwoWorldsShareNothing) {
    TestWorld first;
    TestWorld second;
    auto* controller = first.CreateObject("canvas")->AddComponent<Listener>();
    int heard = 0;
    MissionEvents::Of(first).OnKillReported(*controller, [&] { ++heard; });
    MissionEvents::Of(first).SetMission(*controller, 3);
    // The report goes to the other world on purpose: a hub shared between worlds would raise the
    // count.
    MissionEvents::Of(second).ReportKill();
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(MissionEvents::Of(second).mission(), 0);
}

}  // namespace
