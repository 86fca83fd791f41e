/*
 * Presses the buttons of the free reward offers and checks what is shown, which allowance is spent
 * and when the award is paid. A press opens an interstitial or a video, the award is noted in the
 * store under kRewardedScene, the collection panel opens after a delay, and only OnCollection
 * changes the balances. Interstitial offers spend kStaticAllow and the currency videos
 * kVideoAllow. Ad outcomes and panels depend on the game loop, so each check follows a step of the
 * world measured against the times in QuickAds.
 */
#include <gtest/gtest.h>

#include "OfferWorld.h"

using ads_test::OfferWorld;
using ads_test::QuickAds;
using services::HouseVideoOutcome;
namespace key = progress::key;

namespace {

// The four counters are compared as one value, so a change to a currency that should have been
// left alone fails the check too. Expected rows are positional: cash, gold, energy, spin.
struct Balances {
    int cash = 0, gold = 0, energy = 0, spin = 0;
    bool operator==(const Balances&) const = default;
};

// The order of the reads has to match the order of the fields in Balances, since the result is
// filled by position.
Balances Read(progress::ProgressStore& store) {
    return {store.GetInt(key::kCash), store.GetInt(key::kGold), store.GetInt(key::kEnergy),
            store.GetInt(key::kSpin)};
}

// Writes known amounts over whatever the store held, so that the expected balances can be written
// out: a free cash reward of 150 turns 1000 into 1150.
void Seed(progress::ProgressStore& store) {
    store.SetInt(key::kCash, 1000);
    store.SetInt(key::kGold, 50);
    store.SetInt(key::kEnergy, 20);
    store.SetInt(key::kSpin, 0);
}

}  // namespace

TEST(RewardedVid, EachOfferPanelShowsOnlyItsCurrencysButtons) {
    OfferWorld s;
    struct Case {
        const char* handler;
        const char* title;  // nullptr: the title is left to the panel
        bool cash, gold, energy;
    };
    const Case cases[] = {
        {"OnCash", "get free cash", true, false, false},
        {"OnGold", "get free gold", false, true, false},
        {"OnEnergy", "get free energy", false, false, true},
    };
    // One world serves all three rows, so buttons left on by an earlier panel show up in a later
    // one: a gold button still active would fail the energy row.
    for (const Case& c : cases) {
        s.Press(c.handler);
        EXPECT_TRUE(s.Active(s.vid->rewardedPanel)) << c.handler;
        EXPECT_EQ(s.vid->genre->text, c.title);
        EXPECT_EQ(s.Active(s.vid->cash1) && s.Active(s.vid->cash2), c.cash) << c.handler;
        EXPECT_EQ(s.Active(s.vid->gold1) || s.Active(s.vid->gold2), c.gold) << c.handler;
        EXPECT_EQ(s.Active(s.vid->energy1) || s.Active(s.vid->energy2), c.energy) << c.handler;
        s.Press("OnCross");
        EXPECT_FALSE(s.Active(s.vid->rewardedPanel)) << c.handler;
    }
}

TEST(RewardedVid, AFreeRewardShowsTheInterstitialAndPaysOnCollection) {
    struct Case {
        const char* handler;
        // The number that the offer leaves under kRewardedScene. Each award has its own: 2, 1 and
        // 7 for the free offers here, and 4, 3, 5 and 6 for the videos tested further down.
        int rewardedScene;
        const char* icon;
        // A pointer to member, so that each row can name the amount label which its offer fills
        // in.
        engine::Ref<engine::Label> ads::RewardedVid::*label;
        const char* amount;
        Balances after;
        const char* paid;
    };
    const Case cases[] = {
        {"cashStatic", 2, "cash", &ads::RewardedVid::cashR, "150", {1150, 50, 20, 0}, "cash+150"},
        {"goldStatic", 1, "gold", &ads::RewardedVid::goldR, "5", {1000, 55, 20, 0}, "gold+5"},
        {"energyStatic",
         7,
         "energy",
         &ads::RewardedVid::energyR,
         "5",
         {1000, 50, 25, 0},
         "energy+5"},
    };
    for (const Case& c : cases) {
        // A new world for each row, because the redraw count and the recorded events add up over a
        // world's life.
        OfferWorld s;
        Seed(s.store);
        s.Press(c.handler);
        EXPECT_TRUE(s.houseAds.interstitialShowing()) << c.handler;
        // The allowance is spent and the award noted at the press itself, before the interstitial
        // has closed; only the payment waits.
        EXPECT_EQ(s.store.GetInt(key::kStaticAllow), 0) << c.handler;
        EXPECT_EQ(s.store.GetInt(key::kRewardedScene), c.rewardedScene) << c.handler;
        EXPECT_EQ(s.IconsShown(), c.icon) << c.handler;
        EXPECT_EQ((s.vid->*c.label)->text, c.amount) << c.handler;
        EXPECT_EQ(Read(s.store), (Balances{1000, 50, 20, 0}))
            << "nothing is paid before collecting";

        // The two steps bracket the opening of the panel: still closed 0.45 s after the press,
        // open at 0.55 s.
        s.world.StepSeconds(0.45);
        EXPECT_FALSE(s.Active(s.vid->collectionPanel)) << c.handler;
        s.world.StepSeconds(0.1);
        ASSERT_TRUE(s.Active(s.vid->collectionPanel)) << c.handler;
        s.Press("OnCollection");
        EXPECT_EQ(Read(s.store), c.after) << c.handler;
        EXPECT_EQ(s.redraws, 1) << c.handler;
        EXPECT_TRUE(s.cameraSource->isPlaying()) << "the click sound plays";
        EXPECT_TRUE(s.Active(s.vid->particle));
        s.world.StepSeconds(1.05);
        EXPECT_FALSE(s.Active(s.vid->collectionPanel)) << c.handler;
        EXPECT_FALSE(s.Active(s.vid->particle)) << c.handler;
        EXPECT_EQ(s.store.GetInt(key::kRewardedScene), c.rewardedScene)
            << "the award's note stays after payment";
        const std::vector<std::string> events = s.EventsJson();
        // An ASSERT, because the lines below index into the list.
        ASSERT_EQ(events.size(), 2u) << c.handler;
        EXPECT_EQ(events[0], R"({"event":"ad_shown","scene":"menu","ad":"interstitial")");
        EXPECT_EQ(events[1], std::string(R"({"event":"reward_paid","scene":"menu","reward":")") +
                                 c.paid + "\"");
    }
}

TEST(RewardedVid, WithoutAnInterstitialTheFreeRewardSaysSoAndKeepsItsAllowance) {
    // No ad ever fills: the player is told, keeps the free reward for later and is paid
    // nothing.
    services::HouseAdSettings settings = QuickAds();
    // Set before the world is built, so that even the interstitial requested at the ad script's
    // start finds no ad.
    settings.fillRate = 0.0f;
    OfferWorld s(settings);
    Seed(s.store);
    // All three presses share one world. This works only because the allowance is kept: with it
    // spent, the second press would do nothing and show no notice.
    for (const char* handler : {"cashStatic", "goldStatic", "energyStatic"}) {
        s.Press(handler);
        EXPECT_TRUE(s.Active(s.vid->labelNo)) << handler;
        EXPECT_EQ(s.store.GetInt(key::kStaticAllow), 1) << handler;
        EXPECT_FALSE(s.houseAds.interstitialShowing());
        s.world.StepSeconds(0.55);
        EXPECT_FALSE(s.Active(s.vid->labelNo)) << "the notice goes after half a second";
        EXPECT_FALSE(s.Active(s.vid->collectionPanel)) << handler;
        EXPECT_EQ(s.staticTime->stop, true) << "no cooldown started";
    }
    EXPECT_EQ(Read(s.store), (Balances{1000, 50, 20, 0}));
}

TEST(RewardedVid, SpentAllowancesTurnTheirButtonsOffButNotTheSpinVideo) {
    OfferWorld s;
    Seed(s.store);
    // Allowances spent elsewhere and not yet given back (the timers are switched off).
    s.staticTime->gameObject().SetActive(false);
    s.videoTime->gameObject().SetActive(false);
    s.store.SetInt(key::kStaticAllow, 0);
    s.store.SetInt(key::kVideoAllow, 0);
    for (const char* handler : {"cashStatic", "goldStatic", "energyStatic", "cashRewarded",
                                "goldRewarded", "energyRewarded"}) {
        s.Press(handler);
        s.world.StepSeconds(1.2);
        EXPECT_FALSE(s.houseAds.interstitialShowing()) << handler;
        EXPECT_FALSE(s.Active(s.vid->collectionPanel)) << handler;
        EXPECT_FALSE(s.Active(s.vid->labelNo)) << handler;
    }
    // No event at all means that no ad was shown, which also covers the three video offers, whose
    // showing the loop does not check directly.
    EXPECT_EQ(s.EventsJson().size(), 0u);
    s.Press("spinRewarded");
    EXPECT_TRUE(s.houseAds.videoShowing()) << "the spin video does not ask the allowance";
}

TEST(RewardedVid, AVideoPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* what;
        HouseVideoOutcome outcome;
        const char* handler;
        Balances after;     // once collected (when there is an award)
        int rewardedScene;  // 0: no award
        const char* icon;
        bool notice;     // labelNo shown
        int videoAllow;  // after the outcome
        std::vector<std::string> events;
    };
    // These texts stop before the time field and the closing brace, to match what EventsJson
    // returns.
    const std::string shown = R"({"event":"ad_shown","scene":"menu","ad":"rewardedVideo")";
    const std::string finished = R"({"event":"ad_finished","scene":"menu","ad":"rewardedVideo")";
    const auto paid = [](const char* what) {
        return std::string(R"({"event":"reward_paid","scene":"menu","reward":")") + what + "\"";
    };
    // Every video that starts spends the allowance, including the skipped and the failed one,
    // which pay nothing. Only when no video is ready does it stay at 1, with no event recorded.
    // The notice appears for a failed or missing video, but not for a skipped one, since that was
    // the player's choice.
    const Case cases[] = {
        {"cash video",
         HouseVideoOutcome::Finish,
         "cashRewarded",
         {1300, 50, 20, 0},
         4,
         "cash",
         false,
         0,
         {shown, finished, paid("cash+300")}},
        {"gold video",
         HouseVideoOutcome::Finish,
         "goldRewarded",
         {1000, 60, 20, 0},
         3,
         "gold",
         false,
         0,
         {shown, finished, paid("gold+10")}},
        {"energy video",
         HouseVideoOutcome::Finish,
         "energyRewarded",
         {1000, 50, 30, 0},
         5,
         "energy",
         false,
         0,
         {shown, finished, paid("energy+10")}},
        {"spin video",
         HouseVideoOutcome::Finish,
         "spinRewarded",
         {1000, 50, 20, 1},
         6,
         "spin",
         false,
         0,
         {shown, finished, paid("spin")}},
        {"skipped",
         HouseVideoOutcome::Skip,
         "goldRewarded",
         {1000, 50, 20, 0},
         0,
         "",
         false,
         0,
         {shown, R"({"event":"ad_skipped","scene":"menu","ad":"rewardedVideo")"}},
        {"failed",
         HouseVideoOutcome::Fail,
         "goldRewarded",
         {1000, 50, 20, 0},
         0,
         "",
         true,
         0,
         {shown, R"({"event":"ad_failed","scene":"menu","ad":"rewardedVideo")"}},
        {"none ready",
         HouseVideoOutcome::NotReady,
         "goldRewarded",
         {1000, 50, 20, 0},
         0,
         "",
         true,
         1,
         {}},
    };
    for (const Case& c : cases) {
        OfferWorld s(QuickAds(c.outcome));
        Seed(s.store);
        // Cleared so that a 0 read later means that this press noted no award.
        s.store.SetInt(key::kRewardedScene, 0);
        s.Press(c.handler);
        // The outcome comes from the game loop, after the video.
        s.world.StepFrames(1);
        EXPECT_EQ(s.Active(s.vid->labelNo), c.notice) << c.what;
        // The clock now stands a little over 1.1 s after the press. That is past the video's 1 s,
        // so the award is noted, and past the half second for which the notice stays.
        s.world.StepSeconds(1.1);
        EXPECT_EQ(s.store.GetInt(key::kVideoAllow), c.videoAllow) << c.what;
        EXPECT_EQ(s.store.GetInt(key::kRewardedScene), c.rewardedScene) << c.what;
        EXPECT_FALSE(s.Active(s.vid->labelNo)) << c.what << ": the notice is gone again";
        // The panel opens some time after the video has ended, so it needs this further step. Rows
        // without an award wait just as long, to show that theirs stays closed.
        s.world.StepSeconds(0.55);
        EXPECT_EQ(s.Active(s.vid->collectionPanel), c.rewardedScene != 0) << c.what;
        if (c.rewardedScene != 0) {
            EXPECT_EQ(s.IconsShown(), c.icon) << c.what;
            s.Press("OnCollection");
        }
        EXPECT_EQ(Read(s.store), c.after) << c.what;
        EXPECT_EQ(s.EventsJson(), c.events) << c.what;
    }
}

TEST(RewardedVid, AVideoThatFinishesAfterTheMenuWasLeftPaysNothingAndBreaksNothing) {
    OfferWorld s(QuickAds(HouseVideoOutcome::Finish));
    Seed(s.store);
    s.Press("goldRewarded");
    // Leaves while the 1 s video is still playing. The ad service belongs to the world and plays
    // on, so the video ends after its offer panel has gone. From here on only the store and the
    // service are read, as vid belonged to the menu.
    s.world.LoadSceneNow(1);
    s.world.StepSeconds(1.5);
    EXPECT_FALSE(s.houseAds.videoShowing());
    EXPECT_EQ(s.store.GetInt(key::kRewardedScene), 0);
    EXPECT_EQ(Read(s.store), (Balances{1000, 50, 20, 0}));
}

TEST(RewardedVid, CollectingTwiceBeforeThePanelClosesPaysOnce) {
    OfferWorld s(QuickAds(HouseVideoOutcome::Finish));
    Seed(s.store);
    s.Press("cashRewarded");
    // 1 s of video and the wait before the panel opens, with a little to spare.
    s.world.StepSeconds(1.7);
    ASSERT_TRUE(s.Active(s.vid->collectionPanel));
    s.Press("OnCollection");
    // Still before the panel closes, so the second press reaches the same award. Paying it again
    // would give 1600 instead of 1300 and a second redraw.
    s.world.StepSeconds(0.5);
    s.Press("OnCollection");
    EXPECT_EQ(s.store.GetInt(key::kCash), 1300);
    EXPECT_EQ(s.redraws, 1);
}

TEST(RewardedVid, APlayerWatchesAVideoThroughTheAdsOwnButtons) {
    // The viewer chooses: the first video is skipped with the skip button, the second one
    // watched to the end; only the second pays.
    OfferWorld s(QuickAds(HouseVideoOutcome::Watch));
    Seed(s.store);
    s.store.SetInt(key::kRewardedScene, 0);
    s.videoTime->gameObject().SetActive(false);  // the allowance stays spent after the skip
    s.Press("goldRewarded");
    s.world.StepFrames(2);
    // An ASSERT, because without the click the video would run to its end and the checks below
    // would describe another case.
    ASSERT_TRUE(s.ui.ClickButton("SkipAd").clicked);
    // With the two frames before it, this is longer than the video, so a skip without effect would
    // have noted an award by now.
    s.world.StepSeconds(1.0);
    EXPECT_EQ(s.store.GetInt(key::kRewardedScene), 0);
    EXPECT_EQ(s.store.GetInt(key::kVideoAllow), 0);

    // Given back by hand, as the timer that would do it is switched off and the second press needs
    // an allowance.
    s.store.SetInt(key::kVideoAllow, 1);
    s.Press("goldRewarded");
    s.world.StepSeconds(1.7);
    ASSERT_TRUE(s.Active(s.vid->collectionPanel));
    s.Press("OnCollection");
    // 50 + 10: had the skipped video been paid as well, this would be 70.
    EXPECT_EQ(s.store.GetInt(key::kGold), 60);
}
