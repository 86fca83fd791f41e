/*
 * Runs the ad script against a house ad service in a simulated world and checks which ad units it
 * requests, what it shows and what it falls back to. The fixture registers two scenes that both
 * create an ad script, loads the first and runs one frame, so a test begins with the start's
 * requests made but not yet loaded. Tests step the clock past the load delay, call the script
 * directly or by handler name, and read the result from the service through the handles that the
 * script holds. The last test builds a world without the service instead.
 */
#include <gtest/gtest.h>

#include "OfferWorld.h"

using ads::AdScript;
using ads_test::OfferWorld;
using ads_test::QuickAds;
using services::HouseVideoOutcome;

namespace {

// A bare world with the house ads and one ad script made by the menu scene.
struct AdScriptWorld {
    // Declared first because the members below are added to it while they are being built.
    testing_support::TestWorld world;
    engine::UiSystem& ui = world.AddSystem<engine::UiSystem>(world);
    services::HouseAds& houseAds;
    services::AdSettings settings;

    explicit AdScriptWorld(services::HouseAdSettings house = QuickAds(), bool testMode = false)
        : houseAds(world.AddSystem<services::HouseAds>(world, house)) {
        settings.testMode = testMode;
        settings.appId = "app-7";
        settings.videoGameId = "game-7";
        settings.bannerId = "top-unit";
        settings.rectBannerId = "rect-unit";
        settings.interstitialId = "full-unit";
        // The builder keeps `this` and reads the settings only when the scene loads, so the ids
        // have to be filled in before LoadSceneNow and the fixture has to stay at one address.
        world.scenes().Register(0, "menu", [this](engine::World& w) {
            w.CreateObject("AdScript")->AddComponent<AdScript>()->UseSettings(settings);
        });
        world.scenes().Register(1, "mission", [this](engine::World& w) {
            w.CreateObject("AdScript")->AddComponent<AdScript>()->UseSettings(settings);
        });
        world.LoadSceneNow(0);
        world.StepFrames(1);  // the script's start
    }
    // Dereferences the instance unchecked; this holds because the constructor has already loaded a
    // scene that creates the script.
    AdScript& ads() { return *AdScript::instance(world); }
};

}  // namespace

TEST(AdScript, StartsBothServicesAndPreparesFourHiddenBannersAndAnInterstitial) {
    struct Case {
        bool testMode;
        const char* topUnit;
        const char* rectUnit;
        const char* fullUnit;
    };
    // Test mode replaces the configured unit ids with fixed ones, and the rectangles then share
    // one id with the top banner. The app id and the game id stay the same in both rows.
    const Case cases[] = {
        {false, "top-unit", "rect-unit", "full-unit"},
        {true, "test-banner", "test-banner", "test-interstitial"},
    };
    for (const Case& c : cases) {
        AdScriptWorld s(QuickAds(), c.testMode);
        AdScript& ads = s.ads();
        EXPECT_EQ(s.houseAds.appId(), "app-7");
        EXPECT_EQ(s.houseAds.gameId(), "game-7");
        EXPECT_EQ(s.houseAds.videoTestMode(), c.testMode);
        EXPECT_EQ(ads.BannerAdsTestState, c.testMode);
        EXPECT_EQ(s.houseAds.UnitOf(ads.bannerView), c.topUnit);
        for (auto slot : {ads.bannerView_MedRect_BottomLeft, ads.bannerView_MedRect_BottomRight,
                          ads.bannerView_MedRect_BottomCenter})
            EXPECT_EQ(s.houseAds.UnitOf(slot), c.rectUnit);
        EXPECT_EQ(s.houseAds.UnitOf(ads.interstitial), c.fullUnit);
        EXPECT_EQ(s.houseAds.bannerCount(), 4);

        // Twice the load delay of 0.1 s, so a banner that is still not shown afterwards is hidden
        // rather than waiting for its ad.
        s.world.StepSeconds(0.2);
        EXPECT_TRUE(ads.InterstitialLoaded());
        for (auto slot : {ads.bannerView, ads.bannerView_MedRect_BottomLeft,
                          ads.bannerView_MedRect_BottomRight, ads.bannerView_MedRect_BottomCenter})
            EXPECT_FALSE(s.houseAds.BannerShown(slot)) << "loaded, but hidden";
        // The banners are loaded by now, so a show or a hide takes effect at once, without
        // stepping the world.
        ads.ShowBanner_TopLeft();
        ads.ShowBanner_MedRect_BottomCenter();
        EXPECT_TRUE(s.houseAds.BannerShown(ads.bannerView));
        EXPECT_TRUE(s.houseAds.BannerShown(ads.bannerView_MedRect_BottomCenter));
        ads.HideBanner_TopLeft();
        ads.HideBanner_MedRect_BottomCenter();
        EXPECT_FALSE(s.houseAds.BannerShown(ads.bannerView));
        EXPECT_FALSE(s.houseAds.BannerShown(ads.bannerView_MedRect_BottomCenter));
    }
}

TEST(AdScript, ASecondCopyRemovesItselfAndTheFirstOutlivesSceneLoads) {
    AdScriptWorld s;
    AdScript* first = AdScript::instance(s.world);
    ASSERT_NE(first, nullptr);
    // Remembered because a copy that ran its own requests would put a new handle here or raise the
    // counts below.
    const services::AdHandle interstitial = first->interstitial;
    s.world.LoadSceneNow(1);  // the mission scene brings a copy of its own
    s.world.LoadSceneNow(0);
    // One frame is what a script needs to run its start, as in the fixture, so a surviving copy
    // would have made its requests by now.
    s.world.StepFrames(1);
    EXPECT_EQ(AdScript::instance(s.world), first);
    EXPECT_EQ(s.world.FindObjectsOfType<AdScript>(true).size(), 1u);
    EXPECT_EQ(first->interstitial, interstitial) << "the copy never started its requests";
    EXPECT_EQ(s.houseAds.bannerCount(), 4);
    EXPECT_EQ(s.houseAds.interstitialCount(), 1);
}

TEST(AdScript, ARequestReplacesTheObjectOfItsSlot) {
    AdScriptWorld s;
    AdScript& ads = s.ads();
    struct Slot {
        const char* handler;
        // A pointer to member, so that each row names the handle which its handler has to replace.
        services::AdHandle AdScript::*slot;
    };
    const Slot slots[] = {
        {"RequestBanner", &AdScript::bannerView},
        {"RequestBanner_MedRect_BottomLeft", &AdScript::bannerView_MedRect_BottomLeft},
        {"RequestBanner_MedRect_BottomRight", &AdScript::bannerView_MedRect_BottomRight},
        {"RequestBanner_MedRect_BottomCenter", &AdScript::bannerView_MedRect_BottomCenter},
        {"RequestInterstitial", &AdScript::interstitial},
    };
    for (const Slot& slot : slots) {
        const services::AdHandle before = ads.*slot.slot;
        ASSERT_TRUE(ads.CallHandler(slot.handler));
        EXPECT_NE(ads.*slot.slot, before) << slot.handler;
        EXPECT_EQ(s.houseAds.UnitOf(before), "") << slot.handler << ": the old one is destroyed";
        // A request creates one object and destroys one, which keeps the totals at four banners
        // and one interstitial. The rows share one world, so an object left behind by one row
        // would fail the later rows too.
        EXPECT_EQ(s.houseAds.bannerCount(), 4) << slot.handler;
        EXPECT_EQ(s.houseAds.interstitialCount(), 1) << slot.handler;
    }
}

TEST(AdScript, ARectangleNeverRequestedIsRequestedByItsShowAndStaysHidden) {
    AdScriptWorld s;
    AdScript& ads = s.ads();
    s.houseAds.DestroyBanner(ads.bannerView_MedRect_BottomLeft);
    // The handle is cleared as well as the banner destroyed: the empty handle is what makes the
    // slot count as never requested.
    ads.bannerView_MedRect_BottomLeft = {};
    ads.ShowBanner_MedRect_BottomLeft();
    ASSERT_TRUE(ads.bannerView_MedRect_BottomLeft);
    s.world.StepSeconds(0.2);
    // The load is over after 0.2 s, so the first show did no more than make the request. It takes
    // the second show to make the banner visible.
    EXPECT_FALSE(s.houseAds.BannerShown(ads.bannerView_MedRect_BottomLeft));
    ads.ShowBanner_MedRect_BottomLeft();
    EXPECT_TRUE(s.houseAds.BannerShown(ads.bannerView_MedRect_BottomLeft));
}

TEST(AdScript, TheShowsFallBackToTheOtherKindOfAd) {
    enum class Shown { Nothing, Interstitial, Video };
    struct Case {
        const char* handler;
        bool interstitialLoaded;
        bool videoReady;
        Shown shown;
        bool requestsAgain;  // a new interstitial is being loaded afterwards
    };
    // With no interstitial loaded, ShowInterstitial shows nothing but still asks for a new one,
    // while ShowInterstitialElseVideo plays the video and leaves the slot alone. Where an
    // interstitial is shown, its successor is requested in the same call.
    const Case cases[] = {
        {"ShowInterstitial", true, true, Shown::Interstitial, true},
        {"ShowInterstitial", false, true, Shown::Nothing, true},
        {"ShowInterstitialElseVideo", true, true, Shown::Interstitial, true},
        {"ShowInterstitialElseVideo", false, true, Shown::Video, false},
        {"ShowInterstitialElseVideo", false, false, Shown::Nothing, false},
        {"ShowVideoElseInterstitial", true, true, Shown::Video, false},
        {"ShowVideoElseInterstitial", true, false, Shown::Interstitial, true},
        {"ShowVideoElseInterstitial", false, false, Shown::Nothing, false},
    };
    for (const Case& c : cases) {
        services::HouseAdSettings house =
            QuickAds(c.videoReady ? HouseVideoOutcome::Finish : HouseVideoOutcome::NotReady);
        AdScriptWorld s(house);
        s.world.StepSeconds(0.2);
        // An interstitial that found no ad stands for one not loaded.
        if (!c.interstitialLoaded) {
            // The fixture's start has already loaded an interstitial, so it has to be replaced by
            // a request made while no ad can fill. The rate goes back to 1 afterwards, so that the
            // handler under test meets a service that fills again.
            s.houseAds.settings().fillRate = 0.0f;
            s.ads().RequestInterstitial();
            s.world.StepSeconds(0.2);
            s.houseAds.settings().fillRate = 1.0f;
        }
        const services::AdHandle before = s.ads().interstitial;
        ASSERT_TRUE(s.ads().CallHandler(c.handler));
        // Read straight after the call, with no step in between: the ad has to open within the
        // handler itself.
        const Shown shown = s.houseAds.interstitialShowing() ? Shown::Interstitial
                            : s.houseAds.videoShowing()      ? Shown::Video
                                                             : Shown::Nothing;
        EXPECT_EQ(shown, c.shown) << c.handler << " " << c.interstitialLoaded << c.videoReady;
        EXPECT_EQ(s.ads().interstitial != before, c.requestsAgain)
            << c.handler << " " << c.interstitialLoaded << c.videoReady;
    }
}

TEST(AdScript, WithoutAnAdServiceNothingIsShownAndTheGameGoesOn) {
    testing_support::TestWorld world;
    world.scenes().Register(
        0, "menu", [](engine::World& w) { w.CreateObject("AdScript")->AddComponent<AdScript>(); });
    world.LoadSceneNow(0);
    world.StepFrames(2);
    AdScript* ads = AdScript::instance(world);
    ASSERT_NE(ads, nullptr);
    // Each handler is still found and returns normally; without a service it has nothing to
    // request or show.
    for (const char* handler :
         {"ShowInterstitial", "ShowInterstitialElseVideo", "ShowVideoElseInterstitial",
          "ShowBanner_TopLeft", "ShowBanner_MedRect_BottomRight", "RequestBanner"})
        EXPECT_TRUE(ads->CallHandler(handler));
    EXPECT_FALSE(ads->InterstitialLoaded());
    EXPECT_TRUE(world.Logged("no ad service"));
}
