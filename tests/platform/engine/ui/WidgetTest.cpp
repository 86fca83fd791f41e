/*
 * Checks the UI widgets through their public calls: slider values, events and dragging, image
 * fills, icon outlines, label line breaks and label shadows. The slider tests share a scene with
 * one slider and a change counter, while the others build a plain scene or call the widget
 * directly. Pointer input goes through the UI system, and results are read back from the widgets
 * or from the system's draw list.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestScene.h"

using engine::Vec2;
using ui_test::UiScene;

namespace {
// The slider spans x 100 to 500 and y 100 to 140; the drag and fill tests take their numbers from
// that.
struct SliderScene : UiScene {
    engine::Slider* slider = nullptr;
    int changes = 0;
    SliderScene() {
        engine::GameObject* go = Widget("sens", {100, 100}, {400, 40});
        slider = go->AddComponent<engine::Slider>();
        // The listener keeps this pointer, so the scene must stay where it was built.
        slider->onValueChanged.Add([this] { ++changes; });
    }
};
}  // namespace

TEST(Slider, TheChangeHandlerFiresOncePerChange) {
    SliderScene s;
    s.slider->SetRange(0.1f, 2.0f);
    EXPECT_FLOAT_EQ(s.slider->value(), 0.1f);
    EXPECT_EQ(s.changes, 1) << "the new range moved the value up to its minimum";
    // The second call stores an equal value and so raises nothing: the count goes from 1 to 2, not
    // 3.
    s.slider->SetValue(0.8f);
    s.slider->SetValue(0.8f);
    EXPECT_EQ(s.changes, 2);
    s.slider->SetValue(5.0f);
    EXPECT_FLOAT_EQ(s.slider->value(), 2.0f);
    s.slider->SetValue(3.0f);  // clamps to the same maximum: no change
    EXPECT_EQ(s.changes, 3);
    // The silent set leaves the count at 3, and the NaN after it is dropped: it changes neither
    // the value nor the count.
    s.slider->SetValueWithoutNotify(1.0f);
    s.slider->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(s.slider->value(), 1.0f);
    EXPECT_EQ(s.changes, 3);
}

TEST(Slider, DraggingSetsTheValueFromThePointerOncePerChange) {
    SliderScene s;
    s.slider->SetRange(0.0f, 10.0f);
    s.slider->SetWholeNumbers(true);
    s.ui.PointerDown(0, {300, 120});  // the middle of 100..500
    EXPECT_FLOAT_EQ(s.slider->value(), 5.0f);
    // (305 - 100) / 400 * 10 is 5.125, which rounds back to 5, so no event is raised.
    s.ui.PointerMove(0, {305, 120});  // still rounds to 5
    s.ui.PointerMove(0, {900, 120});  // past the end: the maximum
    // The pointer is now far below the slider, yet the drag still belongs to it. The value is
    // already at the maximum, so the changes stay at two: 0 to 5, then 5 to 10.
    s.ui.PointerMove(0, {950, 300});
    s.ui.PointerUp(0, {950, 300});
    EXPECT_FLOAT_EQ(s.slider->value(), 10.0f);
    EXPECT_EQ(s.changes, 2);
    s.slider->interactable = false;
    // A press at the left edge would set 0 if the slider still took input.
    s.ui.PointerDown(0, {100, 120});
    EXPECT_FLOAT_EQ(s.slider->value(), 10.0f);
}

TEST(Slider, TwoSlidersEditingOneValueSettleAfterOneEcho) {
    // The pause panel's and the mission settings' sensitivity sliders copy each other.
    SliderScene s;
    engine::Slider* other =
        s.Widget("sens2", {100, 300}, {400, 40})->AddComponent<engine::Slider>();
    int otherChanges = 0;
    // Each handler reads the value back from the slider that raised it, so the new value must be
    // stored before the event goes out. Setting 0.4 here sets the other slider, whose echo sets
    // 0.4 again on the first; that is no change, and the loop ends there.
    s.slider->onValueChanged.Add([&] { other->SetValue(s.slider->value()); });
    other->onValueChanged.Add([&] {
        ++otherChanges;
        s.slider->SetValue(other->value());
    });
    s.slider->SetValue(0.4f);
    EXPECT_FLOAT_EQ(other->value(), 0.4f);
    EXPECT_EQ(s.changes, 1);
    EXPECT_EQ(otherChanges, 1);
}

TEST(Slider, FillAndHandleFollowTheValue) {
    SliderScene s;
    // The fill starts with no size, so the extent measured below comes from the slider's layout.
    engine::GameObject* fill = s.Widget("fill", {0, 0}, {0, 0}, &s.slider->gameObject());
    s.slider->fillRect = fill->GetComponent<engine::RectTransform>();
    s.slider->SetValue(0.25f);
    // No frame is stepped after the value is set, so the fill must be up to date by this read. A
    // quarter of the 400 units is 100, starting at the slider's left edge and using its full
    // height.
    const engine::Rect r = fill->GetComponent<engine::RectTransform>()->canvasRect();
    EXPECT_FLOAT_EQ(r.min.x, 100.0f);
    EXPECT_FLOAT_EQ(r.size.x, 100.0f);
    EXPECT_FLOAT_EQ(r.size.y, 40.0f);
}

TEST(Image, FillAmountIsClampedAndShapesTheFilledPart) {
    UiScene s;
    auto* image = s.Widget("bar", {0, 0}, {200, 20})->GetComponent<engine::Image>();
    image->fillMethod = engine::FillMethod::Horizontal;
    const engine::Rect whole{{10, 10}, {200, 20}};
    // NaN compares false with both bounds, so a clamp made of plain comparisons would let it
    // through; it has to end up as 0.
    const struct {
        float amount, expected;
    } cases[] = {{0.5f, 0.5f}, {1.5f, 1.0f}, {-1.0f, 0.0f}, {std::nanf(""), 0.0f}};
    for (const auto& c : cases) {
        image->SetFillAmount(c.amount);
        EXPECT_FLOAT_EQ(image->fillAmount(), c.expected);
    }
    // A quarter of 200 is 50. From the left the part starts at x 10, from the right at 10 + 200 -
    // 50 = 160.
    image->SetFillAmount(0.25f);
    EXPECT_EQ(image->FilledRect(whole), (engine::Rect{{10, 10}, {50, 20}}));
    image->fillOrigin = engine::FillOrigin::Right;
    EXPECT_EQ(image->FilledRect(whole), (engine::Rect{{160, 10}, {50, 20}}));
    image->fillMethod = engine::FillMethod::Radial360;
    // A quarter turn is 90 degrees; run anticlockwise, it covers the last quarter, from 270 to
    // 360.
    image->fillClockwise = false;
    EXPECT_FLOAT_EQ(image->radialStartDegrees(), 270.0f);
    EXPECT_FLOAT_EQ(image->radialEndDegrees(), 360.0f);
}

TEST(IconArt, EveryIconIsDrawableInItsUnitSquare) {
    EXPECT_TRUE(engine::IconArt(engine::Icon::None).empty());
    // Counts from 1 to leave out None, which has no art. The walk needs the icon values to run
    // without gaps up to kLastIcon, and a new icon is covered once that constant includes it.
    for (int i = 1; i <= static_cast<int>(engine::kLastIcon); ++i) {
        const auto icon = static_cast<engine::Icon>(i);
        SCOPED_TRACE(std::string(engine::IconName(icon)));
        const auto& shapes = engine::IconArt(icon);
        ASSERT_FALSE(shapes.empty());
        for (const auto& shape : shapes) {
            for (Vec2 p : shape.points) {
                // The small margin allows for float rounding in points computed to lie on the
                // edge.
                EXPECT_GE(p.x, -1e-4f);
                EXPECT_LE(p.x, 1.0f + 1e-4f);
                EXPECT_GE(p.y, -1e-4f);
                EXPECT_LE(p.y, 1.0f + 1e-4f);
            }
            if (shape.kind != engine::IconShape::Kind::Polygon) continue;
            // Convex: every turn goes the same way, so a triangle fan draws it right.
            const size_t n = shape.points.size();
            ASSERT_GE(n, 3u);
            int sign = 0;
            for (size_t k = 0; k < n; ++k) {
                // The indices wrap round, so the corners that join the end of the outline to its
                // start are tested too.
                const Vec2 a = shape.points[k], b = shape.points[(k + 1) % n],
                           c = shape.points[(k + 2) % n];
                // The sign of this cross product gives the direction of the turn at b: for (0,0),
                // (1,0), (1,1) it is 1 * 1 - 0 * 0 = 1, and the mirrored turn gives -1.
                const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
                // Points in a straight line, or repeated ones, have no direction and must not set
                // the sign.
                if (std::abs(cross) < 1e-6f) continue;
                const int s = cross > 0 ? 1 : -1;
                EXPECT_TRUE(sign == 0 || sign == s);
                sign = s;
            }
        }
    }
}

TEST(Label, LinesBreakAtSpacesToFitTheWidth) {
    engine::Label label;
    label.fontSize = 10.0f;  // 5 units a character with the approximate measure
    label.text = "ELIMINATE ALL ENEMIES\nGO";
    const auto measure = &engine::Label::ApproximateWidth;
    // ELIMINATE is 9 characters, 45 units, and fits in 50. Adding ALL makes 65, and ALL ENEMIES is
    // 55, so each word stands alone.
    EXPECT_EQ(label.Lines(50.0f, measure),
              (std::vector<std::string>{"ELIMINATE", "ALL", "ENEMIES", "GO"}));
    // The whole phrase is 21 characters, 105 units, so only the newline breaks it.
    EXPECT_EQ(label.Lines(200.0f, measure),
              (std::vector<std::string>{"ELIMINATE ALL ENEMIES", "GO"}));
    EXPECT_EQ(label.Lines(30.0f, measure),
              (std::vector<std::string>{"ELIMINATE", "ALL", "ENEMIES", "GO"}))
        << "a word wider than the line gets a line of its own";
    label.wrap = false;
    // Without wrapping the width is ignored, but the newline still splits the text.
    EXPECT_EQ(label.Lines(30.0f, measure),
              (std::vector<std::string>{"ELIMINATE ALL ENEMIES", "GO"}));
    // The accented letter takes two bytes in UTF-8 but counts as one character: 2 * 5 = 10, where
    // counting bytes would give 15.
    EXPECT_FLOAT_EQ(engine::Label::ApproximateWidth("é5", 10.0f), 10.0f);
}

// Light words over a bright wall read by their shadow: a label that has one is drawn twice,
// first in the shadow's colour a whole number of pixels down and right (at least one on a
// small screen), then as itself; a fading label takes its shadow with it, and a label without
// one is drawn once.
TEST(Label, AShadowIsDrawnJustBeforeItsWordsAWholePixelOrMoreAway) {
    struct Case {
        engine::Vec2 screen;
        float labelAlpha;
        engine::Vec2 drop;  // expected, in screen pixels
    };
    const Case cases[] = {{{1280, 720}, 1.0f, {2, 2}},
                          {{2340, 1080}, 1.0f, {2, 2}},
                          {{640, 360}, 0.5f, {1, 1}},
                          {{320, 180}, 1.0f, {1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
        UiScene s;
        s.ui.SetScreenSize(c.screen);
        // Built by hand because Widget also adds an Image, and the list checked below must hold
        // labels alone.
        engine::GameObject* shaded = s.world.CreateObject("shaded", &s.canvas->transform());
        shaded->AddComponent<engine::RectTransform>()->Place(engine::Vec2{0.0f}, {20, 60},
                                                             {400, 26}, engine::Vec2{0.0f});
        auto* words = shaded->AddComponent<engine::Label>();
        words->text = "Take out the sentry";
        words->color = engine::Vec4{1.0f, 1.0f, 1.0f, c.labelAlpha};
        words->shadowColor = engine::Vec4{0.0f, 0.0f, 0.0f, 0.8f};
        engine::GameObject* bare = s.world.CreateObject("bare", &s.canvas->transform());
        bare->AddComponent<engine::RectTransform>()->Place(engine::Vec2{0.0f}, {20, 100}, {400, 26},
                                                           engine::Vec2{0.0f});
        bare->AddComponent<engine::Label>()->text = "Stay on the ridge";
        s.world.StepFrames(1);

        const std::vector<engine::UiDrawItem> items = s.ui.DrawList();
        // Two items for the shaded label and one for the bare one, in drawing order, so the shadow
        // lies under its own words.
        ASSERT_EQ(items.size(), 3u);
        const engine::UiDrawItem& shadow = items[0];
        const engine::UiDrawItem& text = items[1];
        EXPECT_TRUE(shadow.shadow);
        EXPECT_FALSE(text.shadow);
        EXPECT_EQ(shadow.label, words);
        EXPECT_EQ(text.label, words);
        EXPECT_EQ(items[2].label->text, "Stay on the ridge");
        EXPECT_FALSE(items[2].shadow);
        const engine::Vec2 drop = shadow.screenRect.min - text.screenRect.min;
        EXPECT_FLOAT_EQ(drop.x, c.drop.x);
        EXPECT_FLOAT_EQ(drop.y, c.drop.y);
        EXPECT_EQ(shadow.screenRect.size, text.screenRect.size);
        // The two alphas multiply: at a label alpha of 0.5 the shadow is drawn at 0.4.
        EXPECT_FLOAT_EQ(shadow.color.a, 0.8f * c.labelAlpha);
        EXPECT_LT(shadow.color.r, 0.1f);
    }
}
