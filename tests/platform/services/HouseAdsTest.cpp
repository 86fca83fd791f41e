/*
 * Runs the built-in ad service in a test world and checks banners, interstitials and videos by
 * what it reports, what the UI draws and which result the callback gets. A test builds a world
 * with short delays, steps simulated time past the load delay, shows an ad, then steps on or
 * presses its buttons. The order matters: ads load only after initialisation, and a show before
 * the load has finished puts nothing up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/engine/ui/Ui.h"
#include "platform/services/AdServices.h"
#include "platform/services/HouseAds.h"

using services::AdHandle;
using services::AdPosition;
using services::BannerSize;
using services::HouseAds;
using services::HouseAdSettings;
using services::HouseVideoOutcome;
using services::ShowResult;

namespace {

// The steps in the tests are cut to these delays: 0.6 s passes the load, 1.1 s brings up the
// interstitial's close button, and 2.1 s plays a video to its end.
HouseAdSettings Quick(HouseVideoOutcome outcome = HouseVideoOutcome::Watch) {
    HouseAdSettings s;
    s.loadDelay = 0.5f;
    s.videoSeconds = 2.0f;
    s.interstitialCloseDelay = 1.0f;
    s.videoOutcome = outcome;
    return s;
}

// Members are built in the order declared, so the world and its UI system exist before the ad
// service is added.
struct AdWorld {
    testing_support::TestWorld world;
    engine::UiSystem& ui = world.AddSystem<engine::UiSystem>(world);
    HouseAds& ads;

    explicit AdWorld(HouseAdSettings settings = Quick())
        : ads(world.AddSystem<HouseAds>(world, settings)) {
        world.scenes().Register(0, "menu", [](engine::World&) {});
        world.scenes().Register(1, "mission", [](engine::World&) {});
        world.LoadSceneNow(0);
        // The two overloads serve the two halves of the service: this one sets the app id, the
        // next the game id. The video needs no load call after that, as it becomes ready by itself
        // once the load delay has passed.
        ads.Initialize("app");
        ads.Initialize("game", false);
    }
    // An interstitial loaded and put up on a screen of that size.
    void ShowInterstitialOn(engine::Vec2 screen) {
        ui.SetScreenSize(screen);
        const AdHandle ad = ads.CreateInterstitial("unit");
        ads.LoadInterstitial(ad);
        // Passes the 0.5 s load delay; without this step the show below would do nothing. Callers
        // still step a frame before they look at the drawing.
        world.StepSeconds(0.6);
        ads.ShowInterstitial(ad);
    }
};

}  // namespace

TEST(HouseAds, InstallsItselfAsBothServicesAndLeavesWithTheWorld) {
    // The world is shut down but not destroyed, so the reference taken from it below can still be
    // read when the test checks that both pointers were cleared.
    std::optional<AdWorld> s(std::in_place);
    services::AdServices& found = services::AdServices::Of(s->world);
    EXPECT_EQ(found.banners, &s->ads);
    EXPECT_EQ(found.video, &s->ads);
    EXPECT_EQ(s->ads.appId(), "app");
    EXPECT_EQ(s->ads.gameId(), "game");
    s->world.Shutdown();
    EXPECT_EQ(found.banners, nullptr);
    EXPECT_EQ(found.video, nullptr);
}

TEST(HouseAds, ABannerIsOnScreenOnlyWhenLoadedAndAskedFor) {
    struct Case {
        const char* what;
        float fillRate;
        double wait;
        bool hide;
        bool shown;
    };
    // The waits sit on either side of the 0.5 s load delay. The case without fill waits 2 s, four
    // times the delay, so its banner is missing for want of an ad and not of time.
    const Case cases[] = {
        {"loaded, shown", 1.0f, 0.6, false, true},
        {"still loading", 1.0f, 0.2, false, false},
        {"loaded, hidden", 1.0f, 0.6, true, false},
        {"no fill", 0.0f, 2.0, false, false},
    };
    for (const Case& c : cases) {
        HouseAdSettings settings = Quick();
        settings.fillRate = c.fillRate;
        AdWorld s(settings);
        const AdHandle banner =
            s.ads.CreateBanner("unit", BannerSize::MediumRectangle, AdPosition::BottomRight);
        // There is no call to show it: a loaded banner appears by itself unless it was hidden.
        s.ads.LoadBanner(banner);
        // Hidden while still loading, and the end of the load must not bring it back.
        if (c.hide) s.ads.HideBanner(banner);
        s.world.StepSeconds(c.wait);
        EXPECT_EQ(s.ads.BannerShown(banner), c.shown) << c.what;
        // What is on screen is what the service says: a strip in the bottom-right corner.
        std::vector<engine::UiDrawItem> drawn = s.ui.DrawList();
        bool cornerDrawn = false;
        // The item must reach within a pixel of the right and bottom edges of a 1280 by 720 screen
        // and start no further left than 970 and no higher than 460. A full-screen item therefore
        // does not pass for the banner.
        for (const auto& item : drawn)
            cornerDrawn |= item.screenRect.max().x >= 1279.0f &&
                           item.screenRect.max().y >= 719.0f && item.screenRect.min.x >= 970.0f &&
                           item.screenRect.min.y >= 460.0f;
        EXPECT_EQ(cornerDrawn, c.shown) << c.what;
    }
}

TEST(HouseAds, TheInterstitialShowsOnceLoadedAndClosesOnlyAfterItsDelay) {
    AdWorld s;
    const AdHandle ad = s.ads.CreateInterstitial("unit");
    s.ads.LoadInterstitial(ad);
    // This early show is dropped, not remembered: after the load the ad is still unused and has to
    // be shown again.
    s.ads.ShowInterstitial(ad);
    EXPECT_FALSE(s.ads.interstitialShowing()) << "a show before the load does nothing";

    s.world.StepSeconds(0.6);
    ASSERT_TRUE(s.ads.IsInterstitialLoaded(ad));
    s.ads.ShowInterstitial(ad);
    EXPECT_TRUE(s.ads.interstitialShowing());
    // Showing uses the ad up, so another one needs a new load.
    EXPECT_FALSE(s.ads.IsInterstitialLoaded(ad)) << "an interstitial is seen once";
    EXPECT_EQ(s.ui.FindButton("CloseAd"), nullptr);
    // Calls the service directly, because the button does not exist yet; the delay has to hold on
    // this path too.
    s.ads.CloseAd();
    EXPECT_TRUE(s.ads.interstitialShowing()) << "no closing before the close button is up";

    s.world.StepSeconds(1.1);
    ASSERT_TRUE(s.ads.closeOffered());
    EXPECT_TRUE(s.ui.ClickButton("CloseAd").clicked);
    // The result of the click is checked one frame later.
    s.world.StepFrames(1);
    EXPECT_FALSE(s.ads.interstitialShowing());
}

// The interstitial hides the game behind it on every screen: its cover spans the whole screen
// and lets nothing of what is under it through.
TEST(HouseAds, TheInterstitialCoversTheWholeScreenOpaquely) {
    for (const engine::Vec2 screen : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{2340.0f, 1080.0f},
                                      engine::Vec2{2048.0f, 1536.0f}}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        AdWorld s;
        s.ShowInterstitialOn(screen);
        s.world.StepFrames(1);
        ASSERT_TRUE(s.ads.interstitialShowing());
        bool covered = false;
        for (const auto& item : s.ui.DrawList()) {
            // Picks out the cover by its object's name, so renaming that object in the service
            // breaks this test.
            if (item.image == nullptr || item.image->gameObject().name() != "interstitial")
                continue;
            // Without this flag the test would pass when no cover is drawn, since the checks in
            // the loop would never run.
            covered = true;
            // Half a pixel of slack allows for rounding when the layout is scaled to the screen.
            EXPECT_LE(item.screenRect.min.x, 0.5f);
            EXPECT_LE(item.screenRect.min.y, 0.5f);
            EXPECT_GE(item.screenRect.max().x, screen.x - 0.5f);
            EXPECT_GE(item.screenRect.max().y, screen.y - 0.5f);
            // The w component is the alpha; below 1 the scene behind would blend in.
            EXPECT_GE(item.color.w, 1.0f) << "the game shows through the ad";
        }
        EXPECT_TRUE(covered) << "no cover drawn";
    }
}

// The ad's close is the game's round one: a drawn cross on a red disc that lights while held,
// and a finger in the corner of its square misses it, at a phone's and a tablet's aspect.
TEST(HouseAds, TheInterstitialsCloseIsARoundCrossPressedOnlyOnItsDisc) {
    for (const engine::Vec2 screen :
         {engine::Vec2{2340.0f, 1080.0f}, engine::Vec2{2048.0f, 1536.0f}}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        AdWorld s;
        s.ShowInterstitialOn(screen);
        // Passes the 1 s close delay; before that the button cannot be found.
        s.world.StepSeconds(1.1);
        engine::Button* close = s.ui.FindButton("CloseAd");
        ASSERT_NE(close, nullptr);
        const engine::Graphic* face = close->targetGraphic.Get();
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->hitShape, engine::HitShape::Round);
        bool cross = false;
        bool caption = false;
        for (const auto& item : s.ui.DrawList()) {
            // The cross must be an icon on an image; a label reading X would mean it is drawn as
            // text.
            cross |= item.image != nullptr && item.image->icon == engine::Icon::Close;
            caption |= item.label != nullptr && item.label->text == "X";
        }
        EXPECT_TRUE(cross) << "no drawn cross";
        EXPECT_FALSE(caption) << "the cross is still a letter";
        const engine::Rect r = close->GetComponent<engine::RectTransform>()->screenRect();
        // Round hit testing on a square rectangle gives a circle, so a stretched one would throw
        // off both points tested below.
        EXPECT_NEAR(r.size.x, r.size.y, 0.5f) << "the disc is not round on this screen";

        // Held, it lights as the panels' crosses do.
        const engine::Vec2 inside = r.center() + r.size * 0.3f;
        // The point lies 0.3 of the side from the centre on both axes, about 0.42 in a straight
        // line. That is within the disc's radius of 0.5 but well away from the cross's middle.
        s.ui.PointerDown(0, inside);
        s.world.StepFrames(1);
        bool lit = false;
        // The disc is red at rest, so a high green value next to the red is what shows the light.
        for (const auto& item : s.ui.DrawList())
            lit |= item.graphic == face && item.color.x > 0.9f && item.color.y > 0.5f;
        EXPECT_TRUE(lit) << "no light while held";
        // The release lands 40 pixels beyond the corner, so the press is given up and the ad has
        // to stay.
        s.ui.PointerUp(0, r.max() + engine::Vec2{40.0f});  // slid off: not a press
        s.world.StepFrames(1);
        ASSERT_TRUE(s.ads.interstitialShowing());

        // This point is 0.44 of the side from the centre on both axes, about 0.62 in a straight
        // line: inside the square but outside the disc.
        const engine::Vec2 corner = r.min + r.size * 0.06f;
        s.ui.PointerDown(0, corner);
        s.ui.PointerUp(0, corner);
        s.world.StepFrames(1);
        EXPECT_TRUE(s.ads.interstitialShowing()) << "a tap beside the disc closed the ad";
        // The point that lit the disc now closes the ad, which shows that the corner tap failed
        // because of its position and not because the button was dead.
        s.ui.PointerDown(0, inside);
        s.ui.PointerUp(0, inside);
        s.world.StepFrames(1);
        EXPECT_FALSE(s.ads.interstitialShowing());
    }
}

TEST(HouseAds, EachVideoOutcomeReachesTheCallbackInALaterFrame) {
    struct Case {
        const char* what;
        HouseVideoOutcome outcome;
        bool ready;
        bool pressSkip;
        double watch;
        // Empty means that no result may have arrived yet and the video must still be running.
        std::optional<ShowResult> result;
    };
    // Watch and Finish need the full 2 s, so they step 2.1; the forced skip and the forced failure
    // answer within 0.1 s. A video that is never ready still calls back, with Failed, so a caller
    // waiting for an answer is not left hanging.
    const Case cases[] = {
        {"watched to the end", HouseVideoOutcome::Watch, true, false, 2.1, ShowResult::Finished},
        {"skipped by the viewer", HouseVideoOutcome::Watch, true, true, 0.5, ShowResult::Skipped},
        {"not yet over", HouseVideoOutcome::Watch, true, false, 1.0, std::nullopt},
        {"forced to finish", HouseVideoOutcome::Finish, true, false, 2.1, ShowResult::Finished},
        {"forced skip", HouseVideoOutcome::Skip, true, false, 0.1, ShowResult::Skipped},
        {"forced failure", HouseVideoOutcome::Fail, true, false, 0.1, ShowResult::Failed},
        {"never ready", HouseVideoOutcome::NotReady, false, false, 0.1, ShowResult::Failed},
    };
    for (const Case& c : cases) {
        AdWorld s(Quick(c.outcome));
        // Long enough for any outcome that can load; NotReady must still say no after it.
        s.world.StepSeconds(0.6);
        EXPECT_EQ(s.ads.IsReady(), c.ready) << c.what;
        std::vector<ShowResult> results;
        // The callback only records, so a second delivery would show up as a second entry.
        s.ads.Show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
        EXPECT_TRUE(results.empty()) << c.what << ": nothing is delivered inside the show";
        if (c.pressSkip) {
            // Gives the service a frame to put up the skip button before it is pressed.
            s.world.StepFrames(1);
            EXPECT_TRUE(s.ui.ClickButton("SkipAd").clicked) << c.what;
        }
        s.world.StepSeconds(c.watch);
        if (c.result) {
            // Exactly one result: a video that is skipped must not also report that it finished.
            ASSERT_EQ(results.size(), 1u) << c.what;
            EXPECT_EQ(results[0], *c.result) << c.what;
            EXPECT_FALSE(s.ads.videoShowing()) << c.what;
        } else {
            EXPECT_TRUE(results.empty()) << c.what;
            EXPECT_TRUE(s.ads.videoShowing()) << c.what;
        }
    }
}

// The video's town stands on its ground on a phone, a tablet and the reference screen alike:
// no sky shows between the foot of the skyline and the ground, which reaches the bottom.
TEST(HouseAds, TheVideosTownStandsOnItsGroundOnEveryScreen) {
    for (const engine::Vec2 screen : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{2340.0f, 1080.0f},
                                      engine::Vec2{2048.0f, 1536.0f}}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        AdWorld s;
        s.ui.SetScreenSize(screen);
        s.world.StepSeconds(0.6);
        s.ads.Show("rewardedVideo", [](ShowResult) {});
        s.world.StepFrames(2);
        ASSERT_TRUE(s.ads.videoShowing());
        std::optional<engine::Rect> ground;
        float feet = 0.0f;
        int blocks = 0;
        for (const auto& item : s.ui.DrawList()) {
            if (item.image == nullptr) continue;
            const std::string& name = item.image->gameObject().name();
            if (name == "ground") ground = item.screenRect;
            if (name == "block") {
                // Screen y grows downwards, so the largest bottom edge is the lowest foot in the
                // skyline.
                feet = std::max(feet, item.screenRect.max().y);
                ++blocks;
            }
        }
        // Must come before the checks below, which read the rectangle out of the optional.
        ASSERT_TRUE(ground.has_value()) << "no ground drawn";
        ASSERT_GT(blocks, 0) << "no town drawn";
        // The ground's top edge may be level with the lowest foot or above it, overlapping the
        // blocks; more than half a pixel lower would leave a gap.
        EXPECT_LE(ground->min.y, feet + 0.5f) << "sky shows under the town";
        EXPECT_GE(ground->max().y, screen.y - 0.5f) << "the ground stops short of the bottom";
        EXPECT_LE(ground->min.x, 0.5f);
        EXPECT_GE(ground->max().x, screen.x - 0.5f);
    }
}

TEST(HouseAds, OnlyAViewerWhoMayChooseIsOfferedTheSkipButton) {
    // Finish plays the video just as Watch does but fixes the result in advance, so a skip button
    // there would offer a choice that has no effect.
    for (HouseVideoOutcome outcome : {HouseVideoOutcome::Watch, HouseVideoOutcome::Finish}) {
        AdWorld s(Quick(outcome));
        s.world.StepSeconds(0.6);
        // The empty placement is accepted, and the video still starts.
        s.ads.Show({}, [](ShowResult) {});
        s.world.StepFrames(1);
        EXPECT_TRUE(s.ads.videoShowing());
        EXPECT_EQ(s.ui.FindButton("SkipAd") != nullptr, outcome == HouseVideoOutcome::Watch);
    }
}

TEST(HouseAds, AVideoPlaysOnAcrossASceneLoadAndTheNextOneLoadsAfterIt) {
    AdWorld s;
    s.world.StepSeconds(0.6);
    std::vector<ShowResult> results;
    s.ads.Show({}, [&](ShowResult r) { results.push_back(r); });
    EXPECT_FALSE(s.ads.IsReady()) << "no second video while one plays";
    s.world.StepFrames(1);
    // The scene changes while the video is up; the callback must survive that and still fire once.
    s.world.LoadSceneNow(1);
    s.world.StepSeconds(2.1);
    ASSERT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
    // The next load starts when the video ends, not when it begins. Only about 0.1 s of the 0.5 s
    // delay has passed here, so it is not ready until the 0.6 s step below.
    EXPECT_FALSE(s.ads.IsReady());
    s.world.StepSeconds(0.6);
    EXPECT_TRUE(s.ads.IsReady());
}

TEST(HouseAds, WithoutInitialisingNothingLoads) {
    testing_support::TestWorld world;
    // Built without AdWorld, whose constructor would initialise the service.
    auto& ads = world.AddSystem<HouseAds>(world, Quick());
    const AdHandle ad = ads.CreateInterstitial("unit");
    ads.LoadInterstitial(ad);
    // Twice the load delay, so a load that had started would be finished by now.
    world.StepSeconds(1.0);
    EXPECT_FALSE(ads.IsInterstitialLoaded(ad));
    EXPECT_FALSE(ads.IsReady());
    // The refused load leaves a message in the log, so a forgotten initialisation can be noticed.
    EXPECT_TRUE(world.Logged("before the ad service was initialised"));
}
