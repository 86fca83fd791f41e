/*
 * Builds, in a simulated world, the menu scene in which the offer and reward timer tests press
 * buttons. The constructor adds the systems, registers the two scenes, loads the menu and steps
 * the clock until the first ads are there. BuildMenu runs again at every load of scene 0 and
 * points the fixture's raw pointers at the objects it has just made. Tests act through Press, step
 * the world, and read the outcome from the store, the panels and the recorded analytics events.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "ads/AdScript.h"
#include "ads/RewardedVid.h"
#include "ads/StaticTime.h"
#include "ads/VideoTime.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/GeneratedSounds.h"
#include "platform/engine/audio/NullAudioOutput.h"
#include "platform/engine/ui/Ui.h"
#include "platform/services/Analytics.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/HouseAds.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace ads_test {

namespace key = progress::key;

// The tests' steps are chosen around these times: 0.2 s covers a load of 0.1 s, and 1.1 s covers a
// video of 1 s. Changing a value here means going over those steps as well.
inline services::HouseAdSettings QuickAds(
    services::HouseVideoOutcome outcome = services::HouseVideoOutcome::Finish) {
    services::HouseAdSettings s;
    s.loadDelay = 0.1f;
    s.videoSeconds = 1.0f;
    s.interstitialCloseDelay = 0.5f;
    s.videoOutcome = outcome;
    return s;
}

// A menu scene with only what the offers use: the main camera with its audio source, the ad
// script, a hub that counts its currency redraws, the offer and award panels, and the two
// reward timers. Scene 0 is the menu and scene 1 a second scene to load in between.
struct OfferWorld {
    // Comes first because the systems and the store below are built on it, in the order of
    // declaration.
    testing_support::TestWorld world;
    engine::UiSystem& ui = world.AddSystem<engine::UiSystem>(world);
    engine::AudioSystem& audio =
        world.AddSystem<engine::AudioSystem>(world, std::make_unique<engine::NullAudioOutput>());
    // EventsJson casts the sink back to this type, so the two have to change together.
    services::Analytics& analytics =
        world.AddSystem<services::Analytics>(world, std::make_unique<services::RecordingSink>());
    services::HouseAds& houseAds;
    progress::ProgressStore store{world};

    // These four are null until BuildMenu runs and are replaced at each load of the menu, so a
    // copy taken before a reload points at the old scene's object.
    ads::RewardedVid* vid = nullptr;
    ads::StaticTime* staticTime = nullptr;
    ads::VideoTime* videoTime = nullptr;
    engine::AudioSource* cameraSource = nullptr;
    // Counts over the whole life of the fixture; a reload of the menu does not set it back to 0.
    int redraws = 0;

    // The default cooldowns are longer than any offer test runs, so an allowance spent there stays
    // spent. The timer tests pass delays of their own.
    explicit OfferWorld(services::HouseAdSettings settings = QuickAds(), float staticDelay = 60.0f,
                        float videoDelay = 120.0f)
        : houseAds(world.AddSystem<services::HouseAds>(world, settings)) {
        // The delays are captured by value because this builder outlives the constructor and runs
        // again when a test reloads the menu.
        world.scenes().Register(0, "menu", [this, staticDelay, videoDelay](engine::World& w) {
            BuildMenu(w, staticDelay, videoDelay);
        });
        world.scenes().Register(1, "mission", [](engine::World&) {});
        world.LoadSceneNow(0);
        // The first ads have loaded.
        world.StepSeconds(0.2);
    }

    void BuildMenu(engine::World& w, float staticDelay, float videoDelay) {
        engine::GameObject* camera = w.CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        cameraSource = camera->AddComponent<engine::AudioSource>();
        // After a reload the first script is still there, and this new copy removes itself.
        w.CreateObject("AdScript")->AddComponent<ads::AdScript>();

        // A bare component with this one handler is enough of a hub for the offers: they reach it
        // through Mainui, and each call counts as one redraw.
        auto* hub = w.CreateObject("MainS")->AddComponent<engine::Component>();
        hub->Expose("SetCashGoldEnergy_Texts", [this] { ++redraws; });

        engine::GameObject* holder = w.CreateObject("rewardedScene");
        vid = holder->AddComponent<ads::RewardedVid>();
        vid->Mainui = hub;
        vid->clickSound = engine::GeneratedSounds::DryClick();
        auto object = [&](const char* name, bool active) {
            engine::GameObject* o = w.CreateObject(name, &holder->transform());
            o->SetActive(active);
            return o;
        };
        auto label = [&](const char* name) {
            return object(name, true)->AddComponent<engine::Label>();
        };
        vid->rewardedPanel = object("rewardedPanel", false);
        vid->cash1 = object("cash1", false);
        vid->cash2 = object("cash2", false);
        vid->gold1 = object("gold1", false);
        vid->gold2 = object("gold2", false);
        vid->energy1 = object("energy1", false);
        vid->energy2 = object("energy2", false);
        vid->genre = label("genre");
        vid->collectionPanel = object("collectionPanel", false);
        vid->particle = object("particle", false);
        // The four icons begin active, so an award that shows a single one proves that the others
        // were switched off.
        vid->cash = object("cashIcon", true);
        vid->gold = object("goldIcon", true);
        vid->energy = object("energyIcon", true);
        vid->spin = object("spinIcon", true);
        vid->cashR = label("cashR");
        vid->goldR = label("goldR");
        vid->energyR = label("energyR");
        vid->labelNo = object("labelNo", false);

        staticTime = w.CreateObject("StaticTime")->AddComponent<ads::StaticTime>();
        staticTime->Delay_Time = staticDelay;
        // The label sits on the timer's own object, so switching that object off stops the
        // counting and hides the text together.
        staticTime->Statictext = staticTime->gameObject().AddComponent<engine::Label>();
        videoTime = w.CreateObject("VideoTime")->AddComponent<ads::VideoTime>();
        videoTime->Delay_Time = videoDelay;
        videoTime->Statictext = videoTime->gameObject().AddComponent<engine::Label>();
    }

    // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test runs
    // on.
    void Press(const char* handler) { ASSERT_TRUE(vid->CallHandler(handler)) << handler; }

    bool Active(const engine::Ref<engine::GameObject>& o) const { return o->activeSelf(); }

    // Which award icons the award panel shows, as "cash", "gold", "energy", "spin".
    std::string IconsShown() const {
        std::string shown;
        const std::pair<const char*, const engine::Ref<engine::GameObject>*> icons[] = {
            {"cash", &vid->cash},
            {"gold", &vid->gold},
            {"energy", &vid->energy},
            {"spin", &vid->spin}};
        // The names come out in the order of the array, joined by commas: with cash and spin
        // active the result is "cash,spin".
        for (const auto& [name, icon] : icons)
            if ((*icon)->activeSelf()) shown += (shown.empty() ? "" : ",") + std::string(name);
        return shown;
    }

    // Flushes first, so that waiting events reach the sink, and returns everything recorded since
    // the fixture was built. Each text is cut off at its time field, which keeps it independent of
    // the clock; the closing brace goes with it, so expected strings have none.
    std::vector<std::string> EventsJson() {
        analytics.Flush();
        std::vector<std::string> out;
        for (const auto& e : static_cast<services::RecordingSink&>(analytics.sink()).events)
            out.push_back(e.ToJson().substr(0, e.ToJson().find(",\"time\"")));
        return out;
    }
};

}  // namespace ads_test
