/*
 * Checks where widgets land on a canvas laid out for 1280x720, with x growing to the right and y
 * growing downwards. Each test starts from a fresh UiScene, changes anchors, scale, rotation or
 * screen size, and then reads back the resulting rectangles, the draw list or the stored screen
 * size. Canvas rectangles are in layout units, and screen rectangles are the same ones multiplied
 * by the canvas scale. Parent transforms carry over to children, and taps must follow the
 * rectangle as drawn.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"

using engine::Rect;
using engine::Vec2;
using ui_test::UiScene;

namespace {
// Positions come out of float arithmetic, so each field may differ by a thousandth of a unit.
void ExpectRect(const Rect& r, Rect expected) {
    EXPECT_NEAR(r.min.x, expected.min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, expected.min.y, 1e-3f);
    EXPECT_NEAR(r.size.x, expected.size.x, 1e-3f);
    EXPECT_NEAR(r.size.y, expected.size.y, 1e-3f);
}
}  // namespace

TEST(Layout, AnchorsPivotAndPositionPlaceAWidgetInItsParent) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect expected;  // in a 1280x720 canvas
    };
    // The pivot lands on the anchor plus the position: the centred case starts at 640 - 0.5 * 200
    // = 540, the corner case at 1280 - 10 - 200 = 1070. Where the anchors lie apart, sizeDelta is
    // added to the span between them, so the bottom strip is 1280 - 40 = 1240 wide.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {{540, 310}, {200, 100}}},
        {"top-right corner by its own corner",
         {1, 0},
         {1, 0},
         {1, 0},
         {-10, 10},
         {200, 100},
         {{1070, 10}, {200, 100}}},
        {"bottom strip stretched across",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {-40, 80},
         {{20, 640}, {1240, 80}}},
        {"full screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{0, 0}, {1280, 720}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiScene s;
        auto* rt = s.Widget("w", {0, 0}, {0, 0})->GetComponent<engine::RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.sizeDelta;
        ExpectRect(rt->canvasRect(), c.expected);
        // The screen has the reference size here, so the scale is 1 and both rectangles agree.
        ExpectRect(rt->screenRect(), c.expected);
    }
}

TEST(Layout, TheCanvasScalesTheReferenceLayoutToTheScreen) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    // A match of 0 follows the width ratio and 1 the height ratio. At 2560x720 these are 2 and 1,
    // and a match of 0.5 gives their geometric mean, the square root of 2, not the average 1.5.
    const Case cases[] = {
        {{1280, 720}, 0.5f, 1.0f}, {{1920, 1080}, 0.5f, 1.5f},    {{2560, 720}, 1.0f, 1.0f},
        {{2560, 720}, 0.0f, 2.0f}, {{2560, 720}, 0.5f, 1.41421f}, {{640, 360}, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        UiScene s;
        s.ui.SetScreenSize(c.screen);
        auto* canvas = s.canvas->GetComponent<engine::Canvas>();
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scale(), c.scale, 1e-4f);
        // A widget anchored to the bottom-right corner stays in that corner on every screen.
        auto* rt = s.Widget("corner", {0, 0}, {0, 0})->GetComponent<engine::RectTransform>();
        // Anchor and pivot are both the bottom-right corner, so the widget's far corner must equal
        // the screen size at any scale.
        rt->Place({1, 1}, {0, 0}, {100, 50}, {1, 1});
        const Rect r = rt->screenRect();
        EXPECT_NEAR(r.max().x, c.screen.x, 1e-2f);
        EXPECT_NEAR(r.max().y, c.screen.y, 1e-2f);
        EXPECT_NEAR(r.size.x, 100.0f * c.scale, 1e-2f);
    }
}

TEST(Layout, AParentsScaleShrinksItsChildrenAboutItsPivot) {
    UiScene s;
    engine::GameObject* panel = s.Widget("panel", {0, 0}, {0, 0});
    panel->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {400, 200});
    // The panel spans 440..840 x 260..460, and the child sits at its top-left corner.
    engine::GameObject* child = s.Widget("child", {0, 0}, {100, 100}, panel);
    ExpectRect(child->GetComponent<engine::RectTransform>()->canvasRect(),
               {{440, 260}, {100, 100}});
    panel->transform().SetLocalScale({0.5f, 0.5f, 1.0f});
    // The panel now covers 540..740 x 310..410; its top-left child shrinks with it.
    ExpectRect(panel->GetComponent<engine::RectTransform>()->canvasRect(),
               {{540, 310}, {200, 100}});
    ExpectRect(child->GetComponent<engine::RectTransform>()->canvasRect(), {{540, 310}, {50, 50}});
    // And the pointer follows the drawn rect.
    auto* b = child->AddComponent<engine::Button>();
    b->onClick.Add(&s.receiver->gameObject(), "OnPlay");
    // The first tap lies inside the shrunken child, 540..590 x 310..360. The second lies only
    // where the child was before scaling, so one click is expected in total.
    s.Tap({560, 330});
    s.Tap({450, 270});
    EXPECT_EQ(s.receiver->Count("OnPlay"), 1);
}

TEST(Layout, ABadScreenSizeIsRefused) {
    UiScene s;
    // A zero width and a NaN height are refused separately, and the earlier size stays in force.
    s.ui.SetScreenSize({0, 720});
    s.ui.SetScreenSize({1280, std::numeric_limits<float>::quiet_NaN()});
    EXPECT_EQ(s.ui.screenSize(), (Vec2{1280, 720}));
    EXPECT_TRUE(s.world.Logged("screen size"));
}

TEST(Layout, ATurnedWidgetCarriesItsChildrenRoundItsPivot) {
    // A 200x200 wheel centred at (640, 360) with a 20x20 peg at its right-hand edge.
    struct Case {
        float wheelTurn, pegTurn;
        Vec2 pegCentre;
        float pegRotation;
    };
    // The peg's centre lies 90 to the right of the wheel's, so at 45 degrees it moves 90 * 0.7071
    // = 63.6396 along each axis, with up being minus y. In the case with both turns, the wheel
    // takes the peg's top-left corner to (650, 440), and the summed turn of 300 degrees then
    // swings the peg's centre about that corner.
    const Case cases[] = {
        {0.0f, 0.0f, {730, 360}, 0.0f},
        {90.0f, 0.0f, {640, 270}, 90.0f},  // anticlockwise: right goes up
        {180.0f, 0.0f, {550, 360}, 180.0f},
        {270.0f, 0.0f, {640, 450}, 270.0f},
        // The peg's own turn is about its own pivot, its top-left corner.
        {270.0f, 30.0f, {646.3397f, 453.6603f}, 300.0f},
        {45.0f, 0.0f, {640 + 63.6396f, 360 - 63.6396f}, 45.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wheelTurn);
        UiScene s;
        engine::GameObject* wheel = s.Widget("wheel", Vec2{540, 260}, Vec2{200, 200});
        wheel->GetComponent<engine::RectTransform>()->pivot = Vec2{0.5f};
        // The position refers to the pivot, so moving the pivot to the centre requires moving the
        // position too; the wheel still covers 540..740 x 260..460.
        wheel->GetComponent<engine::RectTransform>()->anchoredPosition = Vec2{640, 360};
        engine::GameObject* peg = s.Widget("peg", Vec2{180, 90}, Vec2{20, 20}, wheel);
        wheel->transform().SetLocalEulerAngles({0.0f, 0.0f, c.wheelTurn});
        peg->transform().SetLocalEulerAngles({0.0f, 0.0f, c.pegTurn});
        s.world.StepFrames(1);
        bool found = false;
        for (const auto& item : s.ui.DrawList()) {
            if (item.graphic->gameObject().name() == "wheel") {
                EXPECT_NEAR(item.screenRect.center().x, 640, 1e-2f);
                EXPECT_NEAR(item.screenRect.center().y, 360, 1e-2f);
                EXPECT_NEAR(item.rotation, c.wheelTurn, 1e-3f);
            }
            if (item.graphic->gameObject().name() != "peg") continue;
            found = true;
            EXPECT_NEAR(item.screenRect.center().x, c.pegCentre.x, 1e-2f);
            EXPECT_NEAR(item.screenRect.center().y, c.pegCentre.y, 1e-2f);
            // The rectangle keeps its unturned size, since the turn travels separately in the
            // item's rotation.
            EXPECT_NEAR(item.screenRect.size.x, 20.0f, 1e-3f);
            EXPECT_NEAR(item.rotation, c.pegRotation, 1e-3f);
        }
        // Without this the test would pass with no peg in the draw list, because none of the peg's
        // checks would run.
        EXPECT_TRUE(found);
    }
}
