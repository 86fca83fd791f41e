// The in-mission buttons: grenades, health kits, the fire and crouch rules, pause, the
// sensitivity sliders and the tap-to-start hint.

#include "MissionWorld.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/shooter/InputControl.h"

namespace missions_test {
namespace {

constexpr const char* kSevenControls[] = {"gernader",  "sit",          "reloader",    "zoom",
                                          "gunChange", "bulleteCount", "gernadeCount"};

TEST(MissionControls, TheGrenadeButtonSpendsOneAndLocksForTwoSeconds) {
    MissionWorld w;
    w.Store().SetInt(key::kGernade, 2);
    w.StartMission(2);
    missions::GameController& gc = w.Controller();
    EXPECT_EQ(gc.grenadeCount->text, "2");

    ASSERT_TRUE(w.ui->ClickButton("OnGernade").clicked);
    EXPECT_EQ(w.Store().GetInt(key::kGernade), 1);
    EXPECT_EQ(gc.grenadeCount->text, "1");
    EXPECT_TRUE(gc.gernade);
    w.StepFrames(1);
    EXPECT_FALSE(gc.gernade) << "the player's input takes the request in its next update";

    w.Press("OnGernade");  // locked
    EXPECT_EQ(w.Store().GetInt(key::kGernade), 1);
    w.StepSeconds(2.1);
    w.Press("OnGernade");
    EXPECT_EQ(w.Store().GetInt(key::kGernade), 0);
    w.StepSeconds(2.1);
    gc.grenadeCount->text = "stale";
    ASSERT_TRUE(w.ui->ClickButton("OnGernade").clicked);
    EXPECT_FALSE(gc.gernade);
    EXPECT_EQ(gc.grenadeCount->text, "0");
    EXPECT_EQ(w.Store().GetInt(key::kGernade), 0);
}

TEST(MissionControls, AHealthKitHealsAnEighthButNeverPastFull) {
    MissionWorld w;
    w.Store().SetInt(key::kHea, -1);
    w.Store().SetInt(key::kHealth, 3);
    w.StartMission(2);
    shooter::PlayerController& player = w.Player();
    player.maximumHitPoints = 100.0f;
    player.hitPoints = 95.0f;
    w.Press("OnHealth");
    w.StepFrames(1);
    EXPECT_FLOAT_EQ(player.hitPoints, 100.0f);
    EXPECT_EQ(w.Store().GetInt(key::kHealth), 2);
    EXPECT_FALSE(w.Controller().healthInc);

    player.hitPoints = 50.0f;
    w.StepSeconds(2.1);
    w.Press("OnHealth");
    w.StepFrames(1);
    EXPECT_FLOAT_EQ(player.hitPoints, 62.5f);
    EXPECT_FLOAT_EQ(w.Store().GetFloat(key::kPlayerHealth), 62.5f);
}

TEST(MissionControls, AHealthKitThatCannotHealGoesBackIntoTheStock) {
    for (bool down : {false, true}) {
        SCOPED_TRACE(down ? "player down" : "full health");
        MissionWorld w;
        w.Store().SetInt(key::kHea, -1);
        w.Store().SetInt(key::kHealth, 3);
        w.StartMission(2);
        shooter::PlayerController& player = w.Player();
        if (down) player.ApplyDamage(10000.0f);
        const float hp = player.hitPoints;
        ASSERT_TRUE(w.ui->ClickButton("OnHealth").clicked);
        EXPECT_EQ(w.Store().GetInt(key::kHealth), 2);
        w.StepFrames(3);
        EXPECT_EQ(w.Store().GetInt(key::kHealth), 3);
        EXPECT_EQ(w.Controller().healthCount->text, "3");
        EXPECT_FLOAT_EQ(player.hitPoints, hp);
        EXPECT_FALSE(w.Controller().healthInc);
    }
}

TEST(MissionControls, AtExactlyOneHitPointTheKitWaits) {
    MissionWorld w;
    w.Store().SetInt(key::kHea, -1);
    w.Store().SetInt(key::kHealth, 1);
    w.StartMission(2);
    w.Player().hitPoints = 1.0f;
    w.Press("OnHealth");
    w.StepFrames(2);
    EXPECT_TRUE(w.Controller().healthInc);
    w.Player().hitPoints = 2.0f;
    w.StepFrames(1);
    EXPECT_FALSE(w.Controller().healthInc);
    EXPECT_FLOAT_EQ(w.Player().hitPoints, 2.0f + 300.0f * 0.125f);
}

engine::Vec2 CentreOf(MissionWorld& w, const char* name) {
    engine::GameObject* object = w.Find(name);
    EXPECT_NE(object, nullptr) << name;
    return object->GetComponent<engine::RectTransform>()->screenRect().center();
}

TEST(MissionControls, CrouchHidesTheControlsAndTheFireButtonBringsThemBack) {
    MissionWorld w;
    w.StartMission(2);
    const engine::Vec2 crouch = CentreOf(w, "sit");
    w.ui->PointerDown(1, crouch);
    w.ui->PointerUp(1, crouch);
    w.StepFrames(1);
    for (const char* control : kSevenControls)
        EXPECT_FALSE(w.Shown(control)) << control;

    const engine::Vec2 fire = CentreOf(w, "simpleFire");
    w.ui->PointerDown(2, fire);
    w.StepFrames(1);
    for (const char* control : kSevenControls)
        EXPECT_TRUE(w.Shown(control)) << control;
    EXPECT_TRUE(touch::Controls::Of(w)->GetButton(touch::control::kFire));
    w.ui->PointerUp(2, fire);
    w.StepFrames(1);
    EXPECT_TRUE(w.Shown("simpleFire"));
    EXPECT_FALSE(w.Shown("burstFire"));
}

TEST(MissionControls, PauseFreezesAndResumeGivesEverythingBack) {
    MissionWorld w;
    w.StartMission(2);
    auto* listener = w.FindWithTag("MainCamera")->GetComponent<engine::AudioListener>();
    w.Press("OnPause");
    missions::GameController& gc = w.Controller();
    EXPECT_TRUE(gc.paused);
    EXPECT_FLOAT_EQ(w.time().timeScale(), 0.0f);
    EXPECT_TRUE(w.Shown("pausePanell"));
    for (const char* hidden : {"InGameUI", "InGameUI2", "LookPad"})
        EXPECT_FALSE(w.Shown(hidden)) << hidden;
    EXPECT_FALSE(listener->enabled());
    EXPECT_TRUE(gc.BGMusic->mute());
    // The pause panel shows the mission's objectives.
    EXPECT_EQ(w.Find("pausePanell/body/Obj_2_txt")->GetComponent<engine::Label>()->text,
              ShippedContent().missions().mission2_strs[1]);

    w.Press("OnPauseResume");
    EXPECT_FALSE(gc.paused);
    EXPECT_FLOAT_EQ(w.time().timeScale(), 1.0f);
    EXPECT_FALSE(w.Shown("pausePanell"));
    for (const char* shown : {"InGameUI", "InGameUI2", "LookPad"})
        EXPECT_TRUE(w.Shown(shown)) << shown;
    EXPECT_TRUE(listener->enabled());
    EXPECT_FALSE(gc.BGMusic->mute());

    // The panel's cross leaves the game playable too.
    w.Press("OnPause");
    w.Press("OnPauseCross");
    EXPECT_FALSE(gc.paused);
    EXPECT_TRUE(w.Shown("InGameUI"));
    EXPECT_FLOAT_EQ(w.time().timeScale(), 1.0f);
}

TEST(MissionControls, RestartFromPauseWithoutEnergyGoesToTheBriefingAtFullSpeed) {
    MissionWorld w;
    w.Store().SetInt(key::kEnergy, 3);
    w.StartMission(4);
    w.Press("OnPause");
    w.Press("OnPauseRestart");
    EXPECT_EQ(w.SceneIndex(), scenes::GameScenes::kMenu);
    EXPECT_EQ(w.Store().GetInt(key::kInGame), 1);
    EXPECT_EQ(w.Store().GetInt(key::kEnergy), 3);
    EXPECT_FLOAT_EQ(w.time().timeScale(), 1.0f);
}

TEST(MissionControls, TheSettingsPanelFreezesTheGameWhileOpen) {
    MissionWorld w;
    w.StartMission(2);
    w.Press("OnSensClick");
    EXPECT_TRUE(w.Shown("sensPanel"));
    EXPECT_FLOAT_EQ(w.time().timeScale(), 0.0f);
    w.Press("OnContinue");
    EXPECT_FALSE(w.Shown("sensPanel"));
    EXPECT_FLOAT_EQ(w.time().timeScale(), 1.0f);
}

TEST(MissionControls, BothSlidersEditOneSensitivity) {
    MissionWorld w;
    w.Store().SetFloat(key::kMouseSensitivity, 0.8f);
    w.StartMission(2);
    missions::GameController& gc = w.Controller();
    EXPECT_FLOAT_EQ(gc.mouseSens->value(), 0.8f);
    EXPECT_FLOAT_EQ(gc.mouseSens1->value(), 0.8f);
    auto* input = w.Player().GetComponent<shooter::InputControl>();
    EXPECT_FLOAT_EQ(input->EffectiveSensitivity(), 0.8f);

    gc.mouseSens->SetValue(1.5f);
    EXPECT_FLOAT_EQ(w.Store().GetFloat(key::kMouseSensitivity), 1.5f);
    EXPECT_FLOAT_EQ(gc.mouseSens1->value(), 1.5f);
    gc.mouseSens1->SetValue(0.4f);
    EXPECT_FLOAT_EQ(w.Store().GetFloat(key::kMouseSensitivity), 0.4f);
    EXPECT_FLOAT_EQ(gc.mouseSens->value(), 0.4f);
    w.StepFrames(1);
    EXPECT_FLOAT_EQ(input->EffectiveSensitivity(), 0.4f);
}

TEST(MissionControls, AStoredSensitivityOfZeroLooksAtTheSlowestSpeed) {
    MissionWorld w;
    w.StartMission(2);
    EXPECT_FLOAT_EQ(missions::GameController::LookSensitivity(w), 0.1f);
    EXPECT_FLOAT_EQ(w.Player().GetComponent<shooter::InputControl>()->EffectiveSensitivity(), 0.1f);
}

TEST(MissionControls, TheTapToStartHintShowsUntilTappedOnce) {
    MissionWorld w(ShippedData(), false);
    w.Store().SetInt(key::kEnergy, 50);
    w.StartMission(1);
    EXPECT_TRUE(w.Shown("tapStart"));
    EXPECT_FLOAT_EQ(w.time().timeScale(), 0.0f);

    // Entered again (a restart reloads the scene), it is still there.
    w.StartMission(1);
    EXPECT_TRUE(w.Shown("tapStart"));

    w.Press("TapClick");
    EXPECT_FALSE(w.Shown("tapStart"));
    EXPECT_FLOAT_EQ(w.time().timeScale(), 1.0f);
    EXPECT_EQ(w.Store().GetInt(key::kTutorialOnce), 1);
    w.StartMission(2);
    EXPECT_FALSE(w.Shown("tapStart"));
    EXPECT_FLOAT_EQ(w.time().timeScale(), 1.0f);
}

}  // namespace
}  // namespace missions_test
