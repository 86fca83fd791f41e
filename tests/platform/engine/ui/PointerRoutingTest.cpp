/*
 * Checks which widget a pointer reaches, what a press, move, release or cancel then does to it,
 * and how a held button is drawn. Tests place overlapping widgets in a UiScene, send pointer
 * events by id in screen coordinates, and read the handler names that the scene's receiver has
 * recorded. A press belongs to the widget that took the pointer down, and a click needs the
 * release to land on that same widget while it is still active. Hit testing goes from the topmost
 * graphic downwards and respects each graphic's shape, so a point outside the shape falls through
 * to what lies below.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "UiTestScene.h"

using engine::Vec2;
using ui_test::UiScene;

TEST(PointerRouting, TheTopmostActiveWidgetTakesTheTap) {
    struct Case {
        const char* what;
        // Plain function pointers suffice because the lambdas capture nothing; each receives the
        // finished scene and changes one thing before the tap.
        void (*arrange)(UiScene&, engine::Button* back, engine::Button* front);
        int backClicks, frontClicks;
    };
    const Case cases[] = {
        {"the later sibling is on top", [](UiScene&, engine::Button*, engine::Button*) {}, 0, 1},
        {"an inactive widget is skipped",
         [](UiScene&, engine::Button*, engine::Button* front) {
             front->gameObject().SetActive(false);
         },
         1, 0},
        {"a widget under an inactive parent is skipped",
         [](UiScene& s, engine::Button*, engine::Button* front) {
             front->transform().parent()->gameObject().SetActive(false);
             s.world.StepFrames(1);
         },
         1, 0},
        {"a non-interactable button blocks without firing",
         [](UiScene&, engine::Button*, engine::Button* front) { front->SetInteractable(false); }, 0,
         0},
        {"a disabled button still covers what lies below",
         [](UiScene&, engine::Button*, engine::Button* front) { front->SetEnabled(false); }, 0, 0},
        {"moving the front widget to the back puts the other on top",
         [](UiScene&, engine::Button*, engine::Button* front) {
             // The front button sits inside the panel, so sending the panel to index 0 puts the
             // whole branch beneath the back button.
             front->transform().parent()->SetSiblingIndex(0);
         },
         1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiScene s;
        engine::Button* back = s.ButtonWidget("back", {100, 100}, {200, 100}, "OnShop");
        engine::GameObject* panel = s.Widget("panel", {0, 0}, {1280, 720});
        // The panel covers the whole canvas. As a raycast target it would itself take the tap in
        // the cases that hide the front button, and the back button would never be reached.
        panel->GetComponent<engine::Image>()->raycastTarget = false;
        engine::Button* front = s.ButtonWidget("front", {150, 120}, {200, 100}, "OnPlay", panel);
        c.arrange(s, back, front);
        // This point lies in both buttons, 100..300 x 100..200 and 150..350 x 120..220, so
        // stacking and state alone decide who gets it.
        s.Tap({160, 130});
        EXPECT_EQ(s.receiver->Count("OnShop"), c.backClicks);
        EXPECT_EQ(s.receiver->Count("OnPlay"), c.frontClicks);
    }
}

TEST(PointerRouting, AClickNeedsTheUpOverTheSameButtonAndPressedLastsWhileHeld) {
    UiScene s;
    engine::Button* play = s.ButtonWidget("play", {100, 100}, {200, 100}, "OnPlay");
    s.ButtonWidget("shop", {400, 100}, {200, 100}, "OnShop");

    s.ui.PointerDown(0, {150, 150});
    EXPECT_TRUE(play->pressed());
    // The pointer is now over the shop button, yet the press does not move to it.
    s.ui.PointerMove(0, {450, 150});
    EXPECT_TRUE(play->pressed()) << "the button keeps the pointer it took";
    s.ui.PointerUp(0, {450, 150});
    EXPECT_FALSE(play->pressed());
    EXPECT_TRUE(s.receiver->calls.empty()) << "released over another button: neither fires";

    s.ui.PointerDown(0, {150, 150});
    s.ui.PointerMove(0, {450, 150});
    // Sliding off and back again before the release still counts as a click, since only the place
    // of the release matters.
    s.ui.PointerMove(0, {160, 160});
    s.ui.PointerUp(0, {160, 160});
    EXPECT_EQ(s.receiver->calls, std::vector<std::string>{"OnPlay"});

    s.ui.PointerDown(0, {150, 150});
    s.ui.PointerCancel(0);
    // The cancel has already ended the press, so this release has nothing to finish even though it
    // is over the button.
    s.ui.PointerUp(0, {150, 150});
    EXPECT_EQ(s.receiver->Count("OnPlay"), 1) << "a cancelled press never clicks";
}

TEST(PointerRouting, APressedButtonIsDrawnWithItsPressedTint) {
    UiScene s;
    engine::Button* play = s.ButtonWidget("play", {100, 100}, {200, 100}, "OnPlay");
    play->GetComponent<engine::Image>()->color = {1.0f, 0.5f, 0.0f, 1.0f};
    auto colourOfPlay = [&] {
        for (const auto& item : s.ui.DrawList())
            if (item.graphic->name() == "play") return item.color;
        // A colour no test expects, so a button absent from the draw list fails the comparison
        // instead of passing unnoticed.
        return engine::Vec4{-1.0f};
    };
    EXPECT_EQ(colourOfPlay(), (engine::Vec4{1.0f, 0.5f, 0.0f, 1.0f}));
    s.ui.PointerDown(0, {150, 150});
    // The tint is multiplied into the image's own colour when the draw list is built.
    EXPECT_EQ(colourOfPlay(), (engine::Vec4{1.0f, 0.5f, 0.0f, 1.0f} * play->pressedTint));
    s.ui.PointerUp(0, {150, 150});
    // The button is released first, so that the disabled tint is seen without a press in progress.
    play->SetInteractable(false);
    EXPECT_EQ(colourOfPlay(), (engine::Vec4{1.0f, 0.5f, 0.0f, 1.0f} * play->disabledTint));
}

TEST(PointerRouting, ALabelOnAButtonPressesTheButtonAndAPlainLabelLetsThePointerThrough) {
    UiScene s;
    engine::Button* play = s.ButtonWidget("play", {100, 100}, {200, 100}, "OnPlay");
    // The caption is a child of the button and covers it. Being a raycast target, it is hit first,
    // and as it has no click handling of its own the press must go to the button above it in the
    // hierarchy.
    engine::GameObject* caption = s.world.CreateObject("caption", &play->transform());
    caption->AddComponent<engine::RectTransform>()->Stretch();
    auto* text = caption->AddComponent<engine::Label>();
    text->text = "PLAY";
    text->raycastTarget = true;

    // A score label drawn over the button but not a raycast target.
    engine::GameObject* score = s.world.CreateObject("score", &s.canvas->transform());
    // The score covers the full canvas and comes after the button. Its raycastTarget is left
    // untouched, so this also relies on a Label not taking pointers by default.
    score->AddComponent<engine::RectTransform>()->Place({0, 0}, {0, 0}, {1280, 720}, {0, 0});
    score->AddComponent<engine::Label>()->text = "100";

    s.Tap({150, 150});
    EXPECT_EQ(s.receiver->Count("OnPlay"), 1);
}

TEST(PointerRouting, AHandlerThatHidesItsPanelOnUpGetsNoClick) {
    UiScene s;
    engine::GameObject* panel = s.Widget("panel", {0, 0}, {1280, 720});
    auto* trigger =
        s.Widget("fire", {100, 100}, {200, 200}, panel)->AddComponent<engine::PointerTrigger>();
    trigger->onPointerDown.Add(&s.receiver->gameObject(), "OnDown");
    // The up handler runs before the click is delivered. Hiding the panel makes the trigger
    // inactive in between, so the release must not go on to fire onClick. This handler is a lambda
    // and leaves no entry in the receiver, which is why OnDown is the only name expected.
    trigger->onPointerUp.Add([panel] { panel->SetActive(false); });
    trigger->onClick.Add(&s.receiver->gameObject(), "OnPlay");
    s.Tap({150, 150});
    EXPECT_EQ(s.receiver->calls, std::vector<std::string>{"OnDown"});
}

TEST(PointerRouting, APointerHeldOnAWidgetThatGoesInactiveIsDropped) {
    UiScene s;
    auto* trigger =
        s.Widget("fire", {100, 100}, {200, 200})->AddComponent<engine::PointerTrigger>();
    trigger->onPointerUp.Add(&s.receiver->gameObject(), "OnUp");
    s.ui.PointerDown(3, {150, 150});
    trigger->gameObject().SetActive(false);
    // The world is stepped once with the widget inactive, after which pointer 3 must no longer
    // count as held.
    s.world.StepFrames(1);
    EXPECT_FALSE(s.ui.IsPointerHeld(3));
    // Active again before the release, so a missing OnUp can only come from the dropped press and
    // not from the widget being hidden.
    trigger->gameObject().SetActive(true);
    s.ui.PointerUp(3, {150, 150});
    EXPECT_EQ(s.receiver->Count("OnUp"), 0) << "the up belongs to a press the widget no longer has";
}

// Each pointer id carries its own press: releasing pointer 2 fires the right button and leaves the
// left one held by pointer 1. The recorded order follows the releases, OnPlay before OnShop, and
// not the presses.
TEST(PointerRouting, SeveralPointersPressDifferentButtonsAtOnce) {
    UiScene s;
    engine::Button* left = s.ButtonWidget("left", {0, 400}, {300, 300}, "OnShop");
    engine::Button* right = s.ButtonWidget("right", {980, 400}, {300, 300}, "OnPlay");
    s.ui.PointerDown(1, {100, 500});
    s.ui.PointerDown(2, {1100, 500});
    EXPECT_TRUE(left->pressed());
    EXPECT_TRUE(right->pressed());
    s.ui.PointerUp(2, {1100, 500});
    EXPECT_TRUE(left->pressed());
    EXPECT_FALSE(right->pressed());
    s.ui.PointerUp(1, {100, 500});
    EXPECT_EQ(s.receiver->calls, (std::vector<std::string>{"OnPlay", "OnShop"}));
}

TEST(PointerRouting, AutomationPressesOnlyAButtonAPlayerCouldPress) {
    UiScene s;
    engine::Button* play = s.ButtonWidget("play", {100, 100}, {200, 100}, "OnPlay");
    // The button is looked up by the handler name it is bound to, not by the widget's name.
    EXPECT_TRUE(s.ui.ClickButton("OnPlay").clicked);
    EXPECT_EQ(s.receiver->Count("OnPlay"), 1);

    // Created later and spanning the canvas, this image lies over the button, so a finger could
    // not reach it.
    engine::GameObject* cover = s.Widget("cover", {0, 0}, {1280, 720});
    const engine::UiClickResult covered = s.ui.ClickButton("OnPlay");
    EXPECT_FALSE(covered.clicked);
    EXPECT_NE(covered.message.find("OnPlay"), std::string::npos);

    // The cover goes first, so the next refusal is due to the inactive button alone; likewise the
    // button is active again before it is made non-interactable.
    cover->SetActive(false);
    play->gameObject().SetActive(false);
    EXPECT_FALSE(s.ui.ClickButton("OnPlay").clicked);
    play->gameObject().SetActive(true);
    play->SetInteractable(false);
    EXPECT_FALSE(s.ui.ClickButton("OnPlay").clicked);
    // No button in this scene is bound to OnShop, so there is nothing to click.
    EXPECT_FALSE(s.ui.ClickButton("OnShop").clicked);
    // The count is still the 1 from the first click: none of the refused attempts ran the handler.
    EXPECT_EQ(s.receiver->Count("OnPlay"), 1);
}

TEST(PointerRouting, ABindingToAMissingHandlerIsReportedNotFatal) {
    UiScene s;
    s.ButtonWidget("play", {100, 100}, {200, 100}, "OnMissing");
    // The binding names a handler the receiver does not have. The tap must end in a log entry that
    // gives the name, and the test going on to its check shows that nothing was thrown.
    s.Tap({150, 150});
    EXPECT_TRUE(s.world.Logged("has no handler 'OnMissing'"));
}

// A shaped button over a full-screen one: a tap inside the shape presses the shaped button,
// a tap just outside it (still in its rect) goes through to the one below, at the reference
// size and on a screen twice as large, where a rounded corner's radius doubles with the rest.
TEST(PointerRouting, AShapedGraphicTakesTheFingerOnlyInsideItsShape) {
    // For a wide rectangle the round shape is an ellipse. In a 200x100 one the half axes are 100
    // and 50 about (200, 150): (270, 115) gives 0.49 + 0.49 = 0.98 and is inside, while (272, 113)
    // gives 0.52 + 0.55 = 1.07 and is outside. For corners of radius 20, (106.5, 106.5) is 19.1
    // from the arc's centre and (105.5, 105.5) is 20.5. A radius of 500 is held to half the
    // shorter side, 50, so (105.5, 115) lies 56.6 from (150, 150) and is outside.
    struct Case {
        const char* what;
        engine::HitShape shape;
        float cornerRadius;
        Vec2 topLeft, size;
        Vec2 at;  // canvas units
        bool front;
    };
    // The circle of a 100-unit square at (100, 100): centre (150, 150), radius 50; 35.0 and
    // 35.8 along both axes are 49.5 and 50.6 from the centre.
    const Case cases[] = {
        {"round: the centre", engine::HitShape::Round, 0, {100, 100}, {100, 100}, {150, 150}, true},
        {"round: just inside on the diagonal",
         engine::HitShape::Round,
         0,
         {100, 100},
         {100, 100},
         {185.0f, 115.0f},
         true},
        {"round: just outside on the diagonal",
         engine::HitShape::Round,
         0,
         {100, 100},
         {100, 100},
         {185.8f, 114.2f},
         false},
        {"round: the square's corner",
         engine::HitShape::Round,
         0,
         {100, 100},
         {100, 100},
         {101, 198},
         false},
        {"round: just inside the left edge",
         engine::HitShape::Round,
         0,
         {100, 100},
         {100, 100},
         {100.5f, 150},
         true},
        {"round: wide rect, inside its ellipse",
         engine::HitShape::Round,
         0,
         {100, 100},
         {200, 100},
         {270.0f, 115.0f},
         true},
        {"round: wide rect, outside its ellipse",
         engine::HitShape::Round,
         0,
         {100, 100},
         {200, 100},
         {272.0f, 113.0f},
         false},
        {"rect: the corner is in",
         engine::HitShape::Rect,
         0,
         {100, 100},
         {100, 100},
         {101, 101},
         true},
        // Corner arcs of radius 20 about (120, 120) and (280, 180) for a 200x100 rect at (100,
        // 100).
        {"rounded: just inside a corner's arc",
         engine::HitShape::Rounded,
         20,
         {100, 100},
         {200, 100},
         {106.5f, 106.5f},
         true},
        {"rounded: just outside a corner's arc",
         engine::HitShape::Rounded,
         20,
         {100, 100},
         {200, 100},
         {105.5f, 105.5f},
         false},
        {"rounded: along the straight edge",
         engine::HitShape::Rounded,
         20,
         {100, 100},
         {200, 100},
         {100.5f, 150},
         true},
        {"rounded: bottom-right corner, outside",
         engine::HitShape::Rounded,
         20,
         {100, 100},
         {200, 100},
         {294.5f, 194.5f},
         false},
        {"rounded: a radius past half the side is a round end",
         engine::HitShape::Rounded,
         500,
         {100, 100},
         {200, 100},
         {105.5f, 115.0f},
         false},
        {"rounded: a radius that is no number is a rect",
         engine::HitShape::Rounded,
         std::numeric_limits<float>::quiet_NaN(),
         {100, 100},
         {200, 100},
         {100.5f, 100.5f},
         true},
    };
    for (float scale : {1.0f, 2.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at scale " + std::to_string(scale));
            UiScene s;
            // Both sides grow by the same factor, so the canvas scale equals it whatever the width
            // or height match is.
            s.ui.SetScreenSize(Vec2{1280.0f, 720.0f} * scale);
            // Made first, so it lies beneath the front button and catches what the shape lets
            // through.
            s.ButtonWidget("behind", {0, 0}, {1280, 720}, "OnShop");
            engine::Button* front = s.ButtonWidget("front", c.topLeft, c.size, "OnPlay");
            auto* face = front->GetComponent<engine::Image>();
            face->hitShape = c.shape;
            // The radius stays in canvas units like the widget's size; it is not multiplied by the
            // scale here, and neither are the widget's position and size.
            face->cornerRadius = c.cornerRadius;
            // Taps are in screen pixels, so the canvas point is scaled first: (185, 115) becomes
            // (370, 230) on the doubled screen.
            s.Tap(c.at * scale);
            EXPECT_EQ(s.receiver->Count("OnPlay"), c.front ? 1 : 0);
            // Checking both counts shows that each tap reaches exactly one of the buttons, never
            // both and never neither.
            EXPECT_EQ(s.receiver->Count("OnShop"), c.front ? 0 : 1);
        }
    }
}

// A finger that goes down on a round button and slides off its disc before lifting does not
// press it, though it is still inside the button's square.
TEST(PointerRouting, ARoundButtonLeftBeforeTheLiftIsNotPressed) {
    UiScene s;
    engine::Button* round = s.ButtonWidget("round", {100, 100}, {100, 100}, "OnPlay");
    round->GetComponent<engine::Image>()->hitShape = engine::HitShape::Round;
    s.ui.PointerDown(0, {150, 150});
    EXPECT_TRUE(round->pressed());
    // The point is 45 from the centre along both axes, which is 63.6 away and beyond the radius of
    // 50, yet within the square 100..200 x 100..200. A release test on the rectangle alone would
    // count it as a click.
    s.ui.PointerMove(0, {195, 105});
    s.ui.PointerUp(0, {195, 105});
    EXPECT_EQ(s.receiver->Count("OnPlay"), 0);
    // A point 40 below the centre is inside the disc, so the button still works after the
    // abandoned press.
    s.Tap({150, 190});
    EXPECT_EQ(s.receiver->Count("OnPlay"), 1);
}

// A button with a pressed colour shows exactly that colour while held, whatever its own
// colour, and its own colour again once let go.
TEST(PointerRouting, APressedColourIsShownWhileHeldInPlaceOfTheDarkening) {
    UiScene s;
    engine::Button* cross = s.ButtonWidget("cross", {100, 100}, {60, 60}, "OnBack");
    const engine::Vec4 red{0.84f, 0.2f, 0.15f, 1.0f};
    const engine::Vec4 orange{0.97f, 0.6f, 0.1f, 1.0f};
    cross->GetComponent<engine::Image>()->color = red;
    // With this set, the pressed colour replaces the image's colour outright instead of being
    // multiplied into it like pressedTint.
    cross->pressedColour = orange;
    auto drawn = [&] {
        for (const auto& item : s.ui.DrawList())
            if (item.graphic->name() == "cross") return item.color;
        return engine::Vec4{-1.0f};
    };
    EXPECT_EQ(drawn(), red);
    s.ui.PointerDown(0, {130, 130});
    // The held colour is compared channel by channel within a small tolerance, whereas the
    // button's own colour must come back exactly after the release.
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(drawn()[c], orange[c], 1e-5f) << "channel " << c;
    s.ui.PointerUp(0, {130, 130});
    EXPECT_EQ(drawn(), red);
    // Showing a pressed colour does not change the click, which still fires on the release.
    EXPECT_EQ(s.receiver->Count("OnBack"), 1);
}

namespace {

// A card's head rounded only along its top takes the finger right into its square bottom
// corners, and not past the arcs of its top ones, on a screen of any size.
TEST(PointerRouting, OnlyTheRoundedCornersLeaveTheFingerOut) {
    struct Case {
        const char* what;
        Vec2 at;  // canvas units; the 200x100 face at (100, 100), arcs of 20
        bool front;
    };
    // The top points repeat the distances of 20.5 and 19.1 from an arc's centre, just past and
    // just inside the radius of 20. The bottom points are about 27.6 from where an arc's centre
    // would be, so they would be left out if those corners were rounded too.
    const Case cases[] = {
        {"top-left, past the arc", {105.5f, 105.5f}, false},
        {"top-right, past the arc", {294.5f, 105.5f}, false},
        {"top-left, inside the arc", {106.5f, 106.5f}, true},
        {"bottom-left, in the square corner", {100.5f, 199.5f}, true},
        {"bottom-right, in the square corner", {299.5f, 199.5f}, true},
    };
    // The factor 1.5 adds a screen where scaled coordinates are not whole multiples of the
    // layout's.
    for (float scale : {1.0f, 1.5f, 2.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at scale " + std::to_string(scale));
            UiScene s;
            s.ui.SetScreenSize(Vec2{1280.0f, 720.0f} * scale);
            s.ButtonWidget("behind", {0, 0}, {1280, 720}, "OnShop");
            engine::Button* front = s.ButtonWidget("front", {100, 100}, {200, 100}, "OnPlay");
            auto* face = front->GetComponent<engine::Image>();
            face->hitShape = engine::HitShape::Rounded;
            face->cornerRadius = 20.0f;
            // The corners are flags joined by a bitwise or. Those left out stay square even though
            // cornerRadius is set for the whole graphic.
            face->roundedCorners = engine::Graphic::kTopLeft | engine::Graphic::kTopRight;
            s.Tap(c.at * scale);
            EXPECT_EQ(s.receiver->Count("OnPlay"), c.front ? 1 : 0);
            EXPECT_EQ(s.receiver->Count("OnShop"), c.front ? 0 : 1);
        }
    }
}

}  // namespace
