// What the player sees after a death: the fade darkens the world, and the fail panel and then
// the restart's loading screen show over it.

#include "MissionFrames.h"
#include "platform/engine/ui/RectTransform.h"

namespace {

using frames_test::MissionFrames;
namespace key = progress::key;

TEST(FailFrames, AfterADeathTheFailPanelAndTheRestartsLoadingScreenAreSeen) {
    MissionFrames w;
    w.Store().SetInt(key::kEnergy, 50);
    w.StartMission(2);
    w.StepSeconds(1.0);
    w.Player().ApplyDamage(1.0e6f);
    w.StepSeconds(3.0);  // the two-second fade and the fail sequence
    ASSERT_TRUE(w.Shown("loosePan"));
    const desktop::Image failed = w.Draw("fail-panel");
    // The world behind is dark, the panel's buttons are not.
    EXPECT_LT(MissionFrames::Brightness(MissionFrames::At(failed, {20.0f, 700.0f})), 0.05f);
    for (const char* button : {"loosePan/body/OnLoseRestart", "loosePan/body/OnLooseQuit",
                               "loosePan/body/OnFailUpgrade"}) {
        SCOPED_TRACE(button);
        // On the button's face below its caption: the caption may be dark on a light face.
        const engine::Rect rect =
            w.Find(button)->GetComponent<engine::RectTransform>()->screenRect();
        const engine::Vec4 seen =
            MissionFrames::At(failed, rect.center() + engine::Vec2{0.0f, rect.size.y * 0.3f});
        EXPECT_GT(MissionFrames::Brightness(seen), 0.12f) << "the button is not to be seen";
    }

    w.Press("OnLoseRestart");
    ASSERT_TRUE(w.Shown("LoadingBG"));
    const desktop::Image loading = w.Draw("restart-loading");
    EXPECT_GT(MissionFrames::Spread(loading), 0.3f) << "the loading screen is a black frame";
}

}  // namespace
