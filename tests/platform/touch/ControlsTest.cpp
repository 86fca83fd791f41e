/*
 * Feeds synthetic finger, mouse, keyboard and gamepad events to the touch controls and checks what
 * the game then reads back by control name. The tests build a small HUD in a world of its own,
 * send events, step the world so that the events take effect, and read sticks, pad deltas and
 * button states. Pressed, released and the pad's delta hold for one step only, so the order of
 * event, step and check matters throughout. The touch positions only make sense against the widget
 * rectangles laid out in Hud.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TestWorld.h"
#include "platform/engine/ui/Ui.h"
#include "platform/touch/Controls.h"
#include "platform/touch/TouchPad.h"
#include "platform/touch/VirtualButton.h"
#include "platform/touch/VirtualStick.h"

using engine::Vec2;
using touch::ButtonState;
using touch::Controls;
using touch::Key;

namespace {

// A mission HUD: a move stick bottom-left, a look pad on the right half, a fire button
// bottom-right over the pad, all on a 1280x720 screen.
struct Hud {
    // The world must stay the first member: the two references below are initialised from it, and
    // members are set up in declaration order.
    testing_support::TestWorld world;
    engine::UiSystem& ui = world.AddSystem<engine::UiSystem>(world);
    Controls& controls = world.AddSystem<Controls>(world);
    touch::VirtualStick* stick = nullptr;
    touch::VirtualButton* fire = nullptr;

    Hud() {
        // The scope stays open until the constructor returns, so the widgets already have their
        // control names when it closes.
        engine::World::BuildScope scope(world);
        engine::GameObject* canvas = world.CreateObject("canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>();
        // The rectangle runs from (100, 420) to (300, 620), which puts the stick's centre at (200,
        // 520) and its edge 100 units away. The touches in the tests rely on both numbers.
        stick = Widget(canvas, "move", {100, 420}, {200, 200})->AddComponent<touch::VirtualStick>();
        stick->control = touch::control::kMove;
        Widget(canvas, "look", {640, 0}, {640, 720})->AddComponent<touch::TouchPad>()->control =
            touch::control::kLookPad;
        // The button covers x 1080 to 1230 and y 520 to 670, wholly inside the look pad's area. It
        // is created after the pad, and the tests expect a touch at (1150, 600) to reach the
        // button.
        fire =
            Widget(canvas, "fire", {1080, 520}, {150, 150})->AddComponent<touch::VirtualButton>();
        fire->control = touch::control::kFire;
    }

    // Gives back a placed rectangle with a faint image; the caller adds the component that makes
    // it a stick, pad or button. Positions count y downwards from the top of the screen, while the
    // stick and pad readings count it upwards.
    engine::GameObject* Widget(engine::GameObject* parent, const char* name, Vec2 topLeft,
                               Vec2 size) {
        engine::GameObject* go = world.CreateObject(name, &parent->transform());
        go->AddComponent<engine::RectTransform>()->Place(Vec2{0.0f}, topLeft, size, Vec2{0.0f});
        go->AddComponent<engine::Image>()->color.a = 0.3f;
        return go;
    }

    // Asks by control name and not through the widget, so a press from the keyboard, the mouse or
    // a gamepad shows here too.
    ButtonState Fire() const { return controls.Button(touch::control::kFire); }
};

// The braces in the tests read held, pressed, released: {true, true, false} is the first frame of
// a press, {true, false, false} a later frame of it, and {false, false, true} the one frame after
// letting go.
bool Same(ButtonState a, ButtonState b) {
    return a.held == b.held && a.pressed == b.pressed && a.released == b.released;
}

}  // namespace

// Fingers 0 and 1 are followed separately, so pressing or lifting one must leave the other's
// control as it was.
TEST(Controls, OneFingerMovesWhileAnotherFires) {
    Hud h;
    h.controls.TouchDown(0, {200, 520});  // the stick's centre
    h.controls.TouchMove(0, {200, 420});  // a full radius up: straight ahead
    h.controls.TouchDown(1, {1150, 600});
    h.world.StepFrames(1);
    EXPECT_NEAR(h.controls.Stick("Move").y, 1.0f, 1e-5f);
    EXPECT_NEAR(h.controls.Stick("Move").x, 0.0f, 1e-5f);
    EXPECT_TRUE(Same(h.Fire(), {true, true, false}));

    // The finger is now 200 units right of the centre, twice the radius, yet the stick reads (1,
    // 0) and not (2, 0).
    h.controls.TouchMove(0, {400, 520});  // past the edge to the right: clamped
    h.world.StepFrames(1);
    EXPECT_EQ(h.controls.Stick("Move"), (Vec2{1.0f, 0.0f}));
    EXPECT_TRUE(Same(h.Fire(), {true, false, false}));

    h.controls.TouchUp(1, {1150, 600});
    h.world.StepFrames(1);
    EXPECT_TRUE(Same(h.Fire(), {false, false, true}));
    EXPECT_EQ(h.controls.Stick("Move"), (Vec2{1.0f, 0.0f})) << "the moving finger is still down";
    // The release lasts a single step; this second one brings the button back to rest.
    h.world.StepFrames(1);
    EXPECT_TRUE(Same(h.Fire(), {false, false, false}));

    h.controls.TouchUp(0, {400, 520});
    h.world.StepFrames(1);
    EXPECT_EQ(h.controls.Stick("Move"), (Vec2{0.0f}));
}

TEST(Controls, ATapBetweenTwoFramesIsOnePressedFrame) {
    Hud h;
    // Both events arrive before the step. The press is reported in the first frame and the release
    // is held over to the second, so a game that polls once a frame can't miss a quick tap.
    h.controls.TouchDown(2, {1150, 600});
    h.controls.TouchUp(2, {1150, 600});
    h.world.StepFrames(1);
    EXPECT_TRUE(Same(h.Fire(), {true, true, false}));
    h.world.StepFrames(1);
    EXPECT_TRUE(Same(h.Fire(), {false, false, true}));
}

TEST(Controls, TheLookPadReportsEachFramesDragWithYUp) {
    Hud h;
    h.controls.TouchDown(0, {800, 300});
    // The moves within a frame add up: x goes from 800 to 830 for +30, and y from 300 to 280,
    // which reads as +20 because up is positive. The next frame has no move, so its delta is zero
    // again.
    h.controls.TouchMove(0, {810, 290});
    h.controls.TouchMove(0, {830, 280});
    h.world.StepFrames(1);
    EXPECT_EQ(h.controls.PadDelta("LookPad"), (Vec2{30.0f, 20.0f}));
    h.world.StepFrames(1);
    EXPECT_EQ(h.controls.PadDelta("LookPad"), (Vec2{0.0f}));
}

TEST(Controls, HidingAHeldButtonLetsGo) {
    Hud h;
    h.controls.TouchDown(0, {1150, 600});
    h.world.StepFrames(1);
    // Finger 0 is still on the screen here, so the release has to come from the button going
    // inactive and not from a touch event.
    h.fire->gameObject().SetActive(false);  // the crouch button hides the controls
    h.world.StepFrames(1);
    EXPECT_TRUE(Same(h.Fire(), {false, false, true}));
    h.fire->gameObject().SetActive(true);
    // The finger lifts only after the button is shown again. This late event must not leave the
    // button held.
    h.controls.TouchUp(0, {1150, 600});
    h.world.StepFrames(1);
    EXPECT_FALSE(h.Fire().held);
}

// The scene's handlers hear the first finger down and the last one up, once each.
TEST(Controls, AButtonsHandlersHearTheFirstFingerDownAndTheLastUp) {
    Hud h;
    int downs = 0, ups = 0;
    h.fire->onPointerDown.Add([&] { ++downs; });
    h.fire->onPointerUp.Add([&] { ++ups; });
    h.controls.TouchDown(0, {1150, 600});
    // This finger lands inside the same rectangle, so the button has two holders. Lifting finger 0
    // still leaves one, which is why no up is heard until finger 1 goes.
    h.controls.TouchDown(1, {1160, 610});
    h.world.StepFrames(1);
    h.controls.TouchUp(0, {1150, 600});
    h.world.StepFrames(1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);
    h.controls.TouchUp(1, {1160, 610});
    h.world.StepFrames(1);
    EXPECT_EQ(ups, 1);
}

TEST(Controls, TheKeyboardAndPadFeedTheSameControls) {
    Hud h;
    // W and D push diagonally. The result is scaled to length 1, so each axis reads the square
    // root of 0.5, about 0.707, and a diagonal is no faster than a straight push.
    h.controls.KeyDown(Key::W);
    h.controls.KeyDown(Key::D);
    // Q and Num1 both drive WeaponSwitch, so letting go of Q below must not release it.
    h.controls.KeyDown(Key::Q);
    h.controls.KeyDown(Key::Num1);
    h.world.StepFrames(1);
    const Vec2 move = h.controls.Stick("Move");
    EXPECT_NEAR(move.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(move.y, std::sqrt(0.5f), 1e-5f);
    EXPECT_TRUE(h.controls.GetButtonDown("WeaponSwitch"));
    h.controls.KeyUp(Key::Q);
    h.controls.KeyUp(Key::D);
    h.world.StepFrames(1);
    EXPECT_TRUE(h.controls.GetButton("WeaponSwitch")) << "the other key still holds it";
    EXPECT_EQ(h.controls.Stick("Move"), (Vec2{0.0f, 1.0f}));

    h.controls.GamepadAxisMotion(touch::GamepadAxis::RightX, 0.1f);  // inside the dead zone
    // The trigger is an analogue axis, but 0.9 counts as a press of the fire button.
    h.controls.GamepadAxisMotion(touch::GamepadAxis::RightTrigger, 0.9f);
    h.controls.GamepadButtonDown(touch::GamepadButton::West);
    h.world.StepFrames(1);
    EXPECT_EQ(h.controls.Stick("Look"), (Vec2{0.0f}));
    EXPECT_TRUE(h.Fire().pressed);
    EXPECT_TRUE(h.controls.GetButtonDown("Reload"));
    // The gamepad reports up as negative y, so -0.8 has to read as +0.8, in line with the other
    // inputs.
    h.controls.GamepadAxisMotion(touch::GamepadAxis::RightY, -0.8f);  // pushed up
    h.world.StepFrames(1);
    EXPECT_NEAR(h.controls.Stick("Look").y, 0.8f, 1e-3f);

    // W, Num1, the right stick and the trigger are all still down, and no release event follows.
    // Losing focus has to let go of them by itself, or they would stay stuck.
    h.controls.FocusLost();
    h.world.StepFrames(1);
    EXPECT_EQ(h.controls.Stick("Move"), (Vec2{0.0f}));
    EXPECT_EQ(h.controls.Stick("Look"), (Vec2{0.0f}));
    EXPECT_TRUE(h.Fire().released);
    EXPECT_FALSE(h.controls.GetButton("WeaponSwitch"));
}

// Every button the player's input component reads can be pressed from the keyboard (or the
// mouse) and from a pad; the on-screen buttons are the scene's own.
TEST(Controls, EveryPlayerButtonHasAKeyAndAPadButton) {
    namespace c = touch::control;
    const touch::InputMap map = touch::InputMap::Default();
    for (const char* name :
         {c::kFire, c::kZoom, c::kReload, c::kCrouch, c::kJump, c::kSprint, c::kGrenade,
          c::kWeaponSwitch, c::kFireMode, c::kPause, c::kMelee, c::kLight, c::kProne}) {
        SCOPED_TRACE(name);
        // Key entries with a direction are pushes on a stick, so only those with a zero direction
        // count as a button's key.
        const auto key = std::find_if(map.keys.begin(), map.keys.end(), [&](const auto& k) {
            return k.control == name && k.direction == Vec2{0.0f};
        });
        // A control found only on the mouse or a trigger passes by being in the map; the presses
        // below cover just keys and pad buttons.
        const bool onMouse = map.lockedLeftMouse == name || map.lockedRightMouse == name;
        ASSERT_TRUE(key != map.keys.end() || onMouse) << "no key";
        const auto pad = std::find_if(map.padButtons.begin(), map.padButtons.end(),
                                      [&](const auto& b) { return b.control == name; });
        const bool onTrigger = map.leftTrigger == name || map.rightTrigger == name;
        ASSERT_TRUE(pad != map.padButtons.end() || onTrigger) << "no pad button";
        // A fresh HUD for each name, because the pad button pressed at the end is never let go.
        Hud h;
        if (key != map.keys.end()) {
            h.controls.KeyDown(key->key);
            h.world.StepFrames(1);
            EXPECT_TRUE(h.controls.GetButtonDown(name));
            // The key is let go and a frame passes first, so that the pad's press is a new one and
            // GetButtonDown can report it.
            h.controls.KeyUp(key->key);
            h.world.StepFrames(1);
        }
        if (pad != map.padButtons.end()) {
            h.controls.GamepadButtonDown(pad->button);
            h.world.StepFrames(1);
            EXPECT_TRUE(h.controls.GetButtonDown(name));
        }
    }
}

TEST(Controls, TheMouseIsThePointerUntilTheSceneLocksIt) {
    Hud h;
    // Free: a click goes through the UI, so it presses the on-screen fire button.
    h.controls.MouseButtonDown(touch::MouseButton::Left, {1150, 600});
    h.world.StepFrames(1);
    EXPECT_TRUE(h.Fire().pressed);
    EXPECT_TRUE(h.controls.primaryPointerHeld());
    h.controls.MouseButtonUp(touch::MouseButton::Left, {1150, 600});
    // The first step reports the release and the second clears it, so the locked half starts with
    // the button at rest.
    h.world.StepFrames(2);

    // Locked and hidden: motion turns the view, the buttons fire and zoom wherever it is.
    h.controls.SetPointerLocked(true);
    h.controls.SetPointerVisible(false);
    // Only the motion counts while locked: (5, -3) reads as (5, 3) with y up, and the position
    // plays no part.
    h.controls.MouseMove({0, 0}, {5, -3});
    // The point (0, 0) lies outside the fire button, so the press can only come from the mouse
    // button's own mapping.
    h.controls.MouseButtonDown(touch::MouseButton::Left, {0, 0});
    h.controls.MouseButtonDown(touch::MouseButton::Right, {0, 0});
    h.world.StepFrames(1);
    EXPECT_EQ(h.controls.PadDelta("LookPad"), (Vec2{5.0f, 3.0f}));
    EXPECT_TRUE(h.Fire().pressed);
    EXPECT_TRUE(h.controls.GetButtonDown("Zoom"));
    // The locked click must not reach the UI as a pointer as well.
    EXPECT_FALSE(h.ui.IsPointerHeld(0));
    h.controls.MouseButtonUp(touch::MouseButton::Left, {0, 0});
    h.world.StepFrames(1);
    EXPECT_TRUE(h.Fire().released);
}

// What the game takes as pressed is what the player sees: the fire button's face lights while
// a finger or the keyboard's F holds fire, and goes back when both let go; the stick's knob
// follows the keys' push and lights while pushed.
TEST(Controls, AHeldControlShowsOnItsButtonAndStick) {
    Hud h;
    const engine::Vec4 normal{0.2f, 0.2f, 0.2f, 0.5f}, lit{1.0f, 0.6f, 0.1f, 1.0f};
    auto* face = h.fire->GetComponent<engine::Image>();
    h.fire->face = face;
    // The image gets the resting colour directly too, since Widget left it with an alpha of 0.3
    // and the first row expects 0.5.
    h.fire->normalColour = face->color = normal;
    h.fire->pressedColour = lit;
    auto* knob = h.world.CreateObject("knob", &h.stick->transform());
    auto* knobRect = knob->AddComponent<engine::RectTransform>();
    auto* knobFace = knob->AddComponent<engine::Image>();
    h.stick->knob = knobRect;
    h.stick->knobFace = knobFace;
    h.stick->knobColour = normal;
    h.stick->knobHeldColour = lit;
    // A full push moves the knob this far, so D, which reads (1, 0), puts it at (80, 0).
    h.stick->radius = 80.0f;

    // One row of the sequence: an action, then the look expected one frame later. The action is a
    // plain function pointer, so its lambda can't capture and works through the Hud it is given.
    struct Step {
        const char* what;
        void (*act)(Hud&);
        bool fireLit;
        Vec2 knobAt;
        bool knobLit;
    };
    // The rows build on one another in a single HUD. The fourth, for example, is lit only because
    // F went down in the third, so a row can't be moved or dropped alone.
    const Step steps[] = {
        {"at rest", [](Hud&) {}, false, {0, 0}, false},
        {"finger on fire",
         [](Hud& h) {
             h.controls.TouchDown(0, {1150, 600});
         },
         true,
         {0, 0},
         false},
        {"F too", [](Hud& h) { h.controls.KeyDown(Key::F); }, true, {0, 0}, false},
        {"finger up, F still down",
         [](Hud& h) {
             h.controls.TouchUp(0, {1150, 600});
         },
         true,
         {0, 0},
         false},
        {"F up, D down",
         [](Hud& h) {
             h.controls.KeyUp(Key::F);
             h.controls.KeyDown(Key::D);
         },
         false,
         {80, 0},
         true},
        {"D up", [](Hud& h) { h.controls.KeyUp(Key::D); }, false, {0, 0}, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(h);
        h.world.StepFrames(1);
        EXPECT_EQ(h.fire->looksPressed(), s.fireLit);
        EXPECT_EQ(face->color, s.fireLit ? lit : normal);
        EXPECT_NEAR(knobRect->anchoredPosition.x, s.knobAt.x, 1e-3f);
        EXPECT_NEAR(knobRect->anchoredPosition.y, s.knobAt.y, 1e-3f);
        EXPECT_EQ(knobFace->color, s.knobLit ? lit : normal);
    }
}
