#include <gtest/gtest.h>

#include "UiTestScene.h"

using engine::Vec2;
using ui_test::UiScene;

TEST(PointerRouting, TheTopmostActiveWidgetTakesTheTap) {
    struct Case {
        const char* what;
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
             front->transform().parent()->SetSiblingIndex(0);
         },
         1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiScene s;
        engine::Button* back = s.ButtonWidget("back", {100, 100}, {200, 100}, "OnShop");
        engine::GameObject* panel = s.Widget("panel", {0, 0}, {1280, 720});
        panel->GetComponent<engine::Image>()->raycastTarget = false;
        engine::Button* front = s.ButtonWidget("front", {150, 120}, {200, 100}, "OnPlay", panel);
        c.arrange(s, back, front);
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
    s.ui.PointerMove(0, {450, 150});
    EXPECT_TRUE(play->pressed()) << "the button keeps the pointer it took";
    s.ui.PointerUp(0, {450, 150});
    EXPECT_FALSE(play->pressed());
    EXPECT_TRUE(s.receiver->calls.empty()) << "released over another button: neither fires";

    s.ui.PointerDown(0, {150, 150});
    s.ui.PointerMove(0, {450, 150});
    s.ui.PointerMove(0, {160, 160});
    s.ui.PointerUp(0, {160, 160});
    EXPECT_EQ(s.receiver->calls, std::vector<std::string>{"OnPlay"});

    s.ui.PointerDown(0, {150, 150});
    s.ui.PointerCancel(0);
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
        return engine::Vec4{-1.0f};
    };
    EXPECT_EQ(colourOfPlay(), (engine::Vec4{1.0f, 0.5f, 0.0f, 1.0f}));
    s.ui.PointerDown(0, {150, 150});
    EXPECT_EQ(colourOfPlay(), (engine::Vec4{1.0f, 0.5f, 0.0f, 1.0f} * play->pressedTint));
    s.ui.PointerUp(0, {150, 150});
    play->SetInteractable(false);
    EXPECT_EQ(colourOfPlay(), (engine::Vec4{1.0f, 0.5f, 0.0f, 1.0f} * play->disabledTint));
}

TEST(PointerRouting, ALabelOnAButtonPressesTheButtonAndAPlainLabelLetsThePointerThrough) {
    UiScene s;
    engine::Button* play = s.ButtonWidget("play", {100, 100}, {200, 100}, "OnPlay");
    engine::GameObject* caption = s.world.CreateObject("caption", &play->transform());
    caption->AddComponent<engine::RectTransform>()->Stretch();
    auto* text = caption->AddComponent<engine::Label>();
    text->text = "PLAY";
    text->raycastTarget = true;

    // A score label drawn over the button but not a raycast target.
    engine::GameObject* score = s.world.CreateObject("score", &s.canvas->transform());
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
    s.world.StepFrames(1);
    EXPECT_FALSE(s.ui.IsPointerHeld(3));
    trigger->gameObject().SetActive(true);
    s.ui.PointerUp(3, {150, 150});
    EXPECT_EQ(s.receiver->Count("OnUp"), 0) << "the up belongs to a press the widget no longer has";
}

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
    EXPECT_TRUE(s.ui.ClickButton("OnPlay").clicked);
    EXPECT_EQ(s.receiver->Count("OnPlay"), 1);

    engine::GameObject* cover = s.Widget("cover", {0, 0}, {1280, 720});
    const engine::UiClickResult covered = s.ui.ClickButton("OnPlay");
    EXPECT_FALSE(covered.clicked);
    EXPECT_NE(covered.message.find("OnPlay"), std::string::npos);

    cover->SetActive(false);
    play->gameObject().SetActive(false);
    EXPECT_FALSE(s.ui.ClickButton("OnPlay").clicked);
    play->gameObject().SetActive(true);
    play->SetInteractable(false);
    EXPECT_FALSE(s.ui.ClickButton("OnPlay").clicked);
    EXPECT_FALSE(s.ui.ClickButton("OnShop").clicked);
    EXPECT_EQ(s.receiver->Count("OnPlay"), 1);
}

TEST(PointerRouting, ABindingToAMissingHandlerIsReportedNotFatal) {
    UiScene s;
    s.ButtonWidget("play", {100, 100}, {200, 100}, "OnMissing");
    s.Tap({150, 150});
    EXPECT_TRUE(s.world.Logged("has no handler 'OnMissing'"));
}
