// The in-mission buttons: grenades, health kits, the fire and crouch rules, pause, the
// sensitivity sliders and the tap-to-start hint.

#include <string>

#include "MissionWorld.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/shooter/Grenade.h"
#include "platform/shooter/InputControl.h"
#include "platform/shooter/WeaponManager.h"
#include "platform/touch/Controls.h"
#include "weapons/WeaponBehavior.h"

namespace missions_test {
namespace {

// The controls that crouching takes off the screen. The fire button is not among them, because
// pressing it is what brings them back.
constexpr const char* kSevenControls[] = {"gernader",  "sit",          "reloader",    "zoom",
                                          "gunChange", "bulleteCount", "gernadeCount"};

// A thrown grenade in flight: its fuse and speed the frame it is first seen.
struct Throw {
    // Stays false when the wait ran out without a grenade; the fuse and speed are then plain zeros
    // and not measurements.
    bool thrown = false;
    float fuse = 0.0f;
    float speed = 0.0f;
};

// Steps until a grenade is live (at most `seconds`), and reads it.
Throw WaitForThrow(MissionWorld& w, double seconds) {
    for (double t = 0.0; t < seconds; t += w.frameTime()) {
        // A frame runs before the first look, so the readings belong to the end of the frame in
        // which the grenade turned up, and its fuse may already have burnt for part of that frame.
        w.StepFrames(1);
        for (shooter::Grenade* grenade : w.FindObjectsOfType<shooter::Grenade>()) {
            auto* body = grenade->GetComponent<engine::Rigidbody>();
            // The first grenade found is the one returned, so callers must have only one in
            // flight. A grenade without a rigid body reports a speed of 0.
            return {true, grenade->fuseLeft(), body ? glm::length(body->velocity()) : 0.0f};
        }
    }
    return {};
}

// Gives the middle of a widget in the screen coordinates that the pointer calls take. The place is
// read at the moment of the call, so ask after the mission has started and after any change of
// screen size.
engine::Vec2 CentreOf(MissionWorld& w, const char* name) {
    engine::GameObject* object = w.Find(name);
    EXPECT_NE(object, nullptr) << name;
    return object->GetComponent<engine::RectTransform>()->screenRect().center();
}

// The grenade button is held like the keyboard's key: the longer it is held, the stronger the
// throw and the shorter the fuse left. Whichever control threw, the throw takes exactly one
// grenade from the stock and the label follows.
TEST(MissionControls, AGrenadeIsCookedWhileHeldAndEachThrowTakesOneFromTheStock) {
    struct Case {
        const char* name;
        bool touch;      // the on-screen button, else the keyboard's G
        double holdFor;  // seconds
    };
    // Each control has its tap before its hold, because the held throw is judged against the tap
    // stored by the earlier row.
    const Case cases[] = {{"button tapped", true, 0.05},
                          {"button held", true, 1.5},
                          {"key tapped", false, 0.05},
                          {"key held", false, 1.5}};
    // The tap of the on-screen button is kept at index 0 and that of the key at index 1, so each
    // control is compared only with itself.
    Throw tapped[2];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MissionWorld w;
        // Starting from two leaves room to notice a double charge: one throw must leave 1, while a
        // second charge would leave 0.
        w.Store().SetInt(key::kGernade, 2);
        w.Store().SetInt(key::kPrimaryWeapon, 1);
        w.StartMission(2);
        w.StepSeconds(2.5);  // weapons take no orders in the first seconds of a mission
        touch::Controls* controls = touch::Controls::Of(w);
        const engine::Vec2 button = CentreOf(w, "gernader");
        if (c.touch)
            w.ui->PointerDown(1, button);
        else
            controls->KeyDown(touch::Key::G);
        w.StepSeconds(c.holdFor);
        EXPECT_EQ(w.Store().GetInt(key::kGernade), 2) << "nothing is charged before the throw";
        if (c.touch)
            w.ui->PointerUp(1, button);
        else
            controls->KeyUp(touch::Key::G);
        const Throw thrown = WaitForThrow(w, 2.0);
        ASSERT_TRUE(thrown.thrown);
        EXPECT_EQ(w.Store().GetInt(key::kGernade), 1);
        // The label is given one more frame to follow the stock, which has already changed.
        w.StepFrames(1);
        EXPECT_EQ(w.Controller().grenadeCount->text, "1");
        Throw& tap = tapped[c.touch ? 0 : 1];
        if (c.holdFor < 0.1) {
            tap = thrown;
        } else {
            // Half the longest hold: about half the fuse burnt and a much harder throw.
            EXPECT_LT(thrown.fuse, tap.fuse * 0.7f);
            EXPECT_GT(thrown.speed, tap.speed * 1.5f);
        }
        // Four more seconds let the grenade finish and give any late second charge time to show in
        // the stock.
        w.StepSeconds(4.0);
        EXPECT_EQ(w.Store().GetInt(key::kGernade), 1) << "one throw, one grenade";
    }
}

// A grenade asked for while the weapons are being switched is not thrown, and so not paid for;
// with none left the button throws nothing and shows the empty stock.
TEST(MissionControls, AGrenadeThatIsNotThrownCostsNothing) {
    // The two stocks stand for two separate reasons not to throw: with 2 it is the weapon switch,
    // with 0 the empty stock.
    for (int stock : {2, 0}) {
        SCOPED_TRACE(stock);
        MissionWorld w;
        w.Store().SetInt(key::kGernade, stock);
        w.Store().SetInt(key::kPrimaryWeapon, 1);
        w.Store().SetInt(key::kSecondaryWeapon, 6);
        w.StartMission(2);
        w.StepSeconds(2.5);
        // The switch is left out for the empty stock, so that having no grenades is the only thing
        // that can stop the throw there.
        if (stock > 0) {
            touch::Controls::Of(w)->KeyDown(touch::Key::Q);  // switch weapons
            w.StepFrames(2);
            touch::Controls::Of(w)->KeyUp(touch::Key::Q);
            // The case means nothing unless the switch is still under way when the button goes
            // down, so the test stops here if it is not.
            ASSERT_TRUE(w.Player().weaponManager->switching);
        }
        const engine::Vec2 button = CentreOf(w, "gernader");
        // A text the game would not write itself, so the later check proves that the press redrew
        // the label and did not just find the right number already there.
        w.Controller().grenadeCount->text = "stale";
        w.ui->PointerDown(1, button);
        w.StepFrames(3);
        w.ui->PointerUp(1, button);
        // Watching on for 2.5 seconds after the release also catches a throw that was merely put
        // off until later.
        EXPECT_FALSE(WaitForThrow(w, 2.5).thrown);
        EXPECT_EQ(w.Store().GetInt(key::kGernade), stock);
        EXPECT_EQ(w.Controller().grenadeCount->text, std::to_string(stock));
    }
}

TEST(MissionControls, AHealthKitHealsAnEighthButNeverPastFull) {
    MissionWorld w;
    w.Store().SetInt(key::kHea, -1);
    w.Store().SetInt(key::kHealth, 3);
    w.StartMission(2);
    shooter::PlayerController& player = w.Player();
    // A kit gives an eighth of the maximum, so a maximum of 100 makes it worth 12.5. From 95 that
    // would be 107.5, which must stop at 100; from 50 it gives exactly 62.5.
    player.maximumHitPoints = 100.0f;
    player.hitPoints = 95.0f;
    w.Press("OnHealth");
    w.StepFrames(1);
    EXPECT_FLOAT_EQ(player.hitPoints, 100.0f);
    EXPECT_EQ(w.Store().GetInt(key::kHealth), 2);
    // The flag is the pending request to heal. It must be cleared once served, or the same kit
    // would be applied again on a later frame.
    EXPECT_FALSE(w.Controller().healthInc);

    player.hitPoints = 50.0f;
    w.StepSeconds(2.1);
    w.Press("OnHealth");
    w.StepFrames(1);
    EXPECT_FLOAT_EQ(player.hitPoints, 62.5f);
    // The healed value is also written to the store, so the saved health matches the player's.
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
        // Far more damage than the player has hit points, so the player is surely down before the
        // kit is used.
        if (down) player.ApplyDamage(10000.0f);
        // Taken after the damage, so that the later check compares with the state in which the kit
        // was pressed.
        const float hp = player.hitPoints;
        // The click goes straight to the interface and no frame is stepped before the next check.
        // That exposes the state in between: the kit is taken at once, 3 to 2, and given back only
        // when the following frames find that it cannot heal.
        ASSERT_TRUE(w.ui->ClickButton("OnHealth").clicked);
        EXPECT_EQ(w.Store().GetInt(key::kHealth), 2);
        w.StepFrames(3);
        EXPECT_EQ(w.Store().GetInt(key::kHealth), 3);
        EXPECT_EQ(w.Controller().healthCount->text, "3");
        EXPECT_FLOAT_EQ(player.hitPoints, hp);
        EXPECT_FALSE(w.Controller().healthInc);
    }
}

// One hit point is an edge of its own: the kit is neither applied nor handed back, and the request
// stays pending until the hit points change.
TEST(MissionControls, AtExactlyOneHitPointTheKitWaits) {
    MissionWorld w;
    w.Store().SetInt(key::kHea, -1);
    w.Store().SetInt(key::kHealth, 1);
    w.StartMission(2);
    w.Player().hitPoints = 1.0f;
    w.Press("OnHealth");
    w.StepFrames(2);
    // Two frames later the request is still waiting, unlike at full health or with the player
    // down, where it is dropped and the kit returned.
    EXPECT_TRUE(w.Controller().healthInc);
    w.Player().hitPoints = 2.0f;
    w.StepFrames(1);
    EXPECT_FALSE(w.Controller().healthInc);
    // The waiting kit is served on the first frame above 1 without a second press. The maximum in
    // this mission is 300, so the eighth is 37.5 and the result 39.5.
    EXPECT_FLOAT_EQ(w.Player().hitPoints, 2.0f + 300.0f * 0.125f);
}

TEST(MissionControls, CrouchHidesTheControlsAndTheFireButtonBringsThemBack) {
    MissionWorld w;
    w.StartMission(2);
    const engine::Vec2 crouch = CentreOf(w, "sit");
    // Finger 1 presses and lifts before a frame runs, so the crouch button acts on the tap itself
    // and need not be held.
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
    // The press that brings the controls back is not swallowed: the same finger already holds
    // fire.
    EXPECT_TRUE(touch::Controls::Of(w)->GetButton(touch::control::kFire));
    w.ui->PointerUp(2, fire);
    w.StepFrames(1);
    // Lifting the finger must leave the plain fire button in place and not swap it for the burst
    // one.
    EXPECT_TRUE(w.Shown("simpleFire"));
    EXPECT_FALSE(w.Shown("burstFire"));
}

TEST(MissionControls, PauseFreezesAndResumeGivesEverythingBack) {
    MissionWorld w;
    w.StartMission(2);
    // The listener is kept from before the pause, because the test needs to see this same
    // component go off and come back on.
    auto* listener = w.FindWithTag("MainCamera")->GetComponent<engine::AudioListener>();
    w.Press("OnPause");
    missions::GameController& gc = w.Controller();
    EXPECT_TRUE(gc.paused);
    // Pausing works by setting the time scale to 0, so each way out of the panel has to put it
    // back to 1 or the mission would stay frozen.
    EXPECT_FLOAT_EQ(w.time().timeScale(), 0.0f);
    EXPECT_TRUE(w.Shown("pausePanell"));
    for (const char* hidden : {"InGameUI", "InGameUI2", "LookPad"})
        EXPECT_FALSE(w.Shown(hidden)) << hidden;
    // Sound is stopped in two places, the camera's listener and the music source, and resuming has
    // to undo both.
    EXPECT_FALSE(listener->enabled());
    EXPECT_TRUE(gc.BGMusic->mute());
    // The pause panel shows the mission's objectives.
    EXPECT_EQ(w.Find("pausePanell/body/Obj_2_txt")->GetComponent<engine::Label>()->text,
              ShippedContent().missions().Find(2)->objective2);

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
    // Three units of energy are too few to start mission 4 again, so the restart has to end at the
    // menu without spending any of them.
    w.Store().SetInt(key::kEnergy, 3);
    w.StartMission(4);
    w.Press("OnPause");
    w.Press("OnPauseRestart");
    EXPECT_EQ(w.SceneIndex(), scenes::GameScenes::kMenu);
    EXPECT_EQ(w.Store().GetInt(key::kInGame), 1);
    EXPECT_EQ(w.Store().GetInt(key::kEnergy), 3);
    // The pause had set the time scale to 0. It must be back at 1 by now, or the menu would come
    // up with its time stopped.
    EXPECT_FLOAT_EQ(w.time().timeScale(), 1.0f);
}

// This panel stops time in the same way as the pause panel, so closing it has to restore the scale
// as well.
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
    // Stored before the mission starts, because both sliders and the player's input take their
    // first value from it.
    w.Store().SetFloat(key::kMouseSensitivity, 0.8f);
    w.StartMission(2);
    missions::GameController& gc = w.Controller();
    EXPECT_FLOAT_EQ(gc.mouseSens->value(), 0.8f);
    EXPECT_FLOAT_EQ(gc.mouseSens1->value(), 0.8f);
    auto* input = w.Player().GetComponent<shooter::InputControl>();
    EXPECT_FLOAT_EQ(input->EffectiveSensitivity(), 0.8f);

    // Moving either slider writes the store and moves the other one within the same call, with no
    // frame in between. The test goes both ways so that neither slider is merely a display of the
    // other.
    gc.mouseSens->SetValue(1.5f);
    EXPECT_FLOAT_EQ(w.Store().GetFloat(key::kMouseSensitivity), 1.5f);
    EXPECT_FLOAT_EQ(gc.mouseSens1->value(), 1.5f);
    gc.mouseSens1->SetValue(0.4f);
    EXPECT_FLOAT_EQ(w.Store().GetFloat(key::kMouseSensitivity), 0.4f);
    EXPECT_FLOAT_EQ(gc.mouseSens->value(), 0.4f);
    // The player's input is checked after a frame, so a change made in the panel reaches the look
    // speed without a restart of the mission.
    w.StepFrames(1);
    EXPECT_FLOAT_EQ(input->EffectiveSensitivity(), 0.4f);
}

TEST(MissionControls, AStoredSensitivityOfZeroLooksAtTheSlowestSpeed) {
    MissionWorld w;
    w.StartMission(2);
    // This test writes no sensitivity of its own. The static lookup and the player's input must
    // agree on the floor of 0.1, or the panel and the view would work from different speeds.
    EXPECT_FLOAT_EQ(missions::GameController::LookSensitivity(w), 0.1f);
    EXPECT_FLOAT_EQ(w.Player().GetComponent<shooter::InputControl>()->EffectiveSensitivity(), 0.1f);
}

TEST(MissionControls, TheTapToStartHintShowsUntilTappedOnce) {
    // With false as the second argument the world starts with the hint not yet tapped away, so
    // mission 1 opens with it.
    MissionWorld w(ShippedData(), false);
    w.Store().SetInt(key::kEnergy, 50);
    w.StartMission(1);
    EXPECT_TRUE(w.Shown("tapStart"));
    // The hint holds time at 0 by itself, without the game being paused.
    EXPECT_FLOAT_EQ(w.time().timeScale(), 0.0f);

    // Entered again (a restart reloads the scene), it is still there.
    w.StartMission(1);
    EXPECT_TRUE(w.Shown("tapStart"));

    w.Press("TapClick");
    EXPECT_FALSE(w.Shown("tapStart"));
    EXPECT_FLOAT_EQ(w.time().timeScale(), 1.0f);
    // The tap is remembered in the store, which is why the mission started next comes up without
    // the hint and with time running.
    EXPECT_EQ(w.Store().GetInt(key::kTutorialOnce), 1);
    w.StartMission(2);
    EXPECT_FALSE(w.Shown("tapStart"));
    EXPECT_FLOAT_EQ(w.time().timeScale(), 1.0f);
}

// The keyboard's Esc and P and a pad's Start pause as the pause button does and resume from
// the pause panel; they do nothing over the tap-to-start hint, which holds time itself.
TEST(MissionControls, ThePauseKeyPausesAndResumes) {
    struct Case {
        const char* name;
        // Plain function pointers are enough because the lambdas in the table capture nothing; the
        // controls are handed in with each call.
        void (*down)(touch::Controls&);
        void (*up)(touch::Controls&);
    };
    const Case cases[] = {
        {"Esc", [](touch::Controls& c) { c.KeyDown(touch::Key::Escape); },
         [](touch::Controls& c) { c.KeyUp(touch::Key::Escape); }},
        {"P", [](touch::Controls& c) { c.KeyDown(touch::Key::P); },
         [](touch::Controls& c) { c.KeyUp(touch::Key::P); }},
        {"Start", [](touch::Controls& c) { c.GamepadButtonDown(touch::GamepadButton::Start); },
         [](touch::Controls& c) { c.GamepadButtonUp(touch::GamepadButton::Start); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MissionWorld w;
        w.StartMission(2);
        touch::Controls& controls = *touch::Controls::Of(w);
        // The press is held over one frame and the release over another, so that the next tap is
        // seen as a new press and not as the same one still held.
        auto tap = [&] {
            c.down(controls);
            w.StepFrames(1);
            c.up(controls);
            w.StepFrames(1);
        };
        tap();
        EXPECT_TRUE(w.Controller().paused);
        EXPECT_TRUE(w.Shown("pausePanell"));
        EXPECT_FLOAT_EQ(w.time().timeScale(), 0.0f);
        // The same input now has to resume. It is read while the time scale is 0, so the pause key
        // must not depend on game time moving on.
        tap();
        EXPECT_FALSE(w.Controller().paused);
        EXPECT_FALSE(w.Shown("pausePanell"));
        EXPECT_TRUE(w.Shown("InGameUI"));
        EXPECT_FLOAT_EQ(w.time().timeScale(), 1.0f);
    }
    MissionWorld first(ShippedData(), false);
    first.StartMission(1);
    ASSERT_TRUE(first.Shown("tapStart"));
    // The key stays down for two frames, and neither may turn the hint's stopped time into a pause
    // with its panel.
    touch::Controls::Of(first)->KeyDown(touch::Key::Escape);
    first.StepFrames(2);
    EXPECT_FALSE(first.Controller().paused);
    EXPECT_FALSE(first.Shown("pausePanell"));
}

// The mission's round controls answer a finger on their disc only: one in the empty corner of
// a control's square holds nothing, on a phone and on a tablet.
TEST(MissionControls, ARoundControlTakesAFingerOnlyOnItsDisc) {
    struct Control {
        const char* widget;
        const char* control;
    };
    const Control controls[] = {{"simpleFire", touch::control::kFire},
                                {"zoom", touch::control::kZoom},
                                {"reloader", touch::control::kReload}};
    for (engine::Vec2 screen : {engine::Vec2{2340, 1080}, engine::Vec2{2048, 1536}}) {
        MissionWorld w;
        // Set before the mission starts, so that the layout is already made for this screen when
        // the rectangles are read.
        w.ui->SetScreenSize(screen);
        w.StartMission(2);
        w.StepSeconds(2.5);
        auto* controlsOf = touch::Controls::Of(w);
        for (const Control& c : controls) {
            SCOPED_TRACE(std::string(c.widget) + " at " + std::to_string(int(screen.x)));
            engine::GameObject* object = w.Find(c.widget);
            ASSERT_NE(object, nullptr);
            const engine::Rect r = object->GetComponent<engine::RectTransform>()->screenRect();
            // The point lies 0.43 of the side from the centre along both axes, which is about 0.61
            // of the side away. That is inside the square but well beyond the disc's radius of
            // 0.5.
            const engine::Vec2 corner = r.min + r.size * engine::Vec2{0.93f, 0.07f};
            w.ui->PointerDown(1, corner);
            w.StepFrames(1);
            EXPECT_FALSE(controlsOf->GetButton(c.control)) << "held from the square's corner";
            // The finger is lifted and a frame run before the next touch, so nothing held from one
            // point can count for the other.
            w.ui->PointerUp(1, corner);
            w.StepFrames(1);
            // At 0.42 of the width from the centre this is close to the edge but still within the
            // 0.5 radius, so a disc made too small would fail here.
            const engine::Vec2 rim = r.center() + engine::Vec2{r.size.x * 0.42f, 0.0f};
            w.ui->PointerDown(1, rim);
            w.StepFrames(1);
            EXPECT_TRUE(controlsOf->GetButton(c.control)) << "not held from inside the disc";
            w.ui->PointerUp(1, rim);
            w.StepFrames(1);
        }
    }
}

// The rifle's fire modes and its quick melee blow have buttons of their own: on a phone
// there is no key to reach them.
TEST(MissionControls, TheModeAndMeleeButtonsReachTheDrawnRifle) {
    MissionWorld w;
    w.Store().SetInt(key::kPrimaryWeapon, 3);  // M4: burst, automatic and single shots
    w.StartMission(2);
    w.StepSeconds(2.5);
    auto* rifle =
        w.Player().weaponManager->CurrentWeaponObject()->GetComponent<weapons::WeaponBehavior>();
    // The taps below count on starting in burst, so the test stops if the rifle comes up in
    // another mode.
    ASSERT_TRUE(rifle->tuning.burstFire && !rifle->tuning.semiAuto);
    // Two frames follow the release, so the rifle has taken the order before its state is read.
    auto tap = [&](const char* button) {
        const engine::Vec2 at = CentreOf(w, button);
        w.ui->PointerDown(1, at);
        w.StepFrames(1);
        w.ui->PointerUp(1, at);
        w.StepFrames(2);
    };
    tap("fireMode");
    // Automatic has no flag of its own: it is the state with both burst and single off, so both
    // are checked.
    EXPECT_FALSE(rifle->tuning.burstFire) << "burst to automatic";
    EXPECT_FALSE(rifle->tuning.semiAuto);
    tap("fireMode");
    EXPECT_TRUE(rifle->tuning.semiAuto) << "automatic to single";
    tap("melee");
    // Read two frames after the tap, while the blow is still under way.
    EXPECT_TRUE(rifle->meleeActive);
}

// The magazine's label keeps its "left / full" and the spare rounds show beneath it, falling
// as a reload takes from them.
TEST(MissionControls, TheSpareRoundsShowUnderTheMagazine) {
    MissionWorld w;
    w.Store().SetInt(key::kPrimaryWeapon, 1);
    w.StartMission(2);
    w.StepSeconds(2.5);
    auto* rifle =
        w.Player().weaponManager->CurrentWeaponObject()->GetComponent<weapons::WeaponBehavior>();
    const auto* magazine = w.Find("reloadText")->GetComponent<engine::Label>();
    const auto* spare = w.Find("reserveText")->GetComponent<engine::Label>();
    EXPECT_EQ(magazine->text, std::to_string(rifle->tuning.bulletsPerClip) + " / " +
                                  std::to_string(rifle->tuning.bulletsPerClip));
    EXPECT_EQ(spare->text, "SPARE " + std::to_string(rifle->tuning.ammo));
    // Noted before the reload, since the rifle's own count of spare rounds goes down with it.
    const int before = rifle->tuning.ammo;
    // Five rounds stay in the magazine, so the reload takes only what is missing. With a clip of
    // 30, for example, 25 leave the spare rounds and not 30.
    rifle->bulletsLeft = 5;
    touch::Controls::Of(w)->KeyDown(touch::Key::R);
    w.StepFrames(1);
    touch::Controls::Of(w)->KeyUp(touch::Key::R);
    // The reload time comes from the rifle's own tuning, with 0.2 seconds on top so that the
    // reload is finished when the label is read.
    w.StepSeconds(rifle->tuning.reloadTime + 0.2);
    EXPECT_EQ(spare->text, "SPARE " + std::to_string(before - (rifle->tuning.bulletsPerClip - 5)));
}

// A sniper's scope covers the middle of the screen with its lens, all of it on the screen: every
// control stays outside it on a 16:9 screen, on a phone held sideways and on a 4:3 tablet, and
// the final-shot banner steps aside while the scope is up.
TEST(MissionControls, TheScopeLeavesEveryControlInReach) {
    // Each of these must be shown as well as clear of the lens, so hiding a control while the
    // scope is up would not pass either.
    const char* controls[] = {"simpleFire",  "zoom",          "reloader",     "sit",
                              "gunChange",   "gernader",      "gernadeCount", "melee",
                              "fireMode",    "healthButton",  "healthCount",  "bulleteCount",
                              "PauseButton", "SettingsButton"};
    for (engine::Vec2 screen : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{2340.0f, 1080.0f},
                                engine::Vec2{2048.0f, 1536.0f}}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        MissionWorld w;
        w.ui->SetScreenSize(screen);
        w.Store().SetInt(key::kPrimaryWeapon, 1);
        w.Store().SetInt(key::kSecondaryWeapon, 6);
        w.StartMission(2);
        w.StepSeconds(2.5);
        // Counting all enemies but one as killed is what brings up the final-shot banner.
        w.CountKills(w.Store().GetInt(key::kTotalEnemies) - 1);
        w.StepFrames(1);
        ASSERT_TRUE(w.Shown("FinalSniper2"));
        const engine::GameObject* banner = w.Find("FinalSniper2");
        EXPECT_TRUE(banner->GetComponent<engine::Image>()->enabled());

        shooter::PlayerController& player = w.Player();
        // The mission starts with the primary weapon drawn, so the test moves on to the stored
        // secondary, the one with the scope. The wait after it lets the change of weapon finish
        // before zooming.
        player.weaponManager->SelectWeapon(player.weaponManager->NextWeapon());
        w.StepSeconds(1.5);
        player.zoomed = true;
        w.StepFrames(2);
        // The checks below measure the lens, so they have a meaning only once the scope is really
        // up.
        ASSERT_TRUE(player.scopeShown());
        const engine::Rect lens =
            w.Find("Lens")->GetComponent<engine::RectTransform>()->screenRect();
        const engine::Vec2 centre = lens.center();
        // Half the height is taken as the radius of the round lens.
        const float radius = lens.size.y * 0.5f;
        // The whole lens, rim and all, on the screen.
        EXPECT_LE(lens.size.y, screen.y + 1.0f);
        for (const char* name : controls) {
            ASSERT_TRUE(w.Shown(name)) << name;
            const engine::Rect r =
                w.Find(name)->GetComponent<engine::RectTransform>()->screenRect();
            // Clamping the lens centre to the control's rectangle gives the rectangle's nearest
            // point, so a distance above the radius means that no part overlaps. With the centre
            // at (640, 360) and a control from (1000, 100) to (1100, 200), the nearest point is
            // (1000, 200), about 394 away, which clears a radius of 360.
            const engine::Vec2 nearest = glm::clamp(centre, r.min, r.max());
            EXPECT_GT(glm::length(nearest - centre), radius) << name << " lies in the lens";
        }
        // The banner gives way by switching off its picture and its text, and both must come back
        // once the zoom ends.
        EXPECT_FALSE(banner->GetComponent<engine::Image>()->enabled());
        EXPECT_FALSE(w.Shown("FinalSniper2/text"));
        player.zoomed = false;
        w.StepFrames(2);
        EXPECT_TRUE(banner->GetComponent<engine::Image>()->enabled());
        EXPECT_TRUE(w.Shown("FinalSniper2/text"));
    }
}

}  // namespace
}  // namespace missions_test
