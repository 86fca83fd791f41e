// Building screen files into widgets: handlers checked against their targets when the screen is
// built, panels with their shade and animation, and what a player sees and presses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "data/ScreenLayout.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/ui/Ui.h"
#include "platform/touch/Controls.h"
#include "platform/touch/VirtualButton.h"
#include "scenes/ScreenBuilder.h"

namespace menu_test {
namespace {

class Hub : public engine::Component {
public:
    std::vector<std::string> calls;
    Hub() {
        for (const char* name : {"OnPlay", "OnShop", "crossSetting", "OnSlide"})
            Expose(name, [this, name] { calls.emplace_back(name); });
    }
};

struct Scene {
    testing_support::TestWorld world;
    engine::UiSystem& ui = world.AddSystem<engine::UiSystem>(world);
    engine::GameObject* canvas = nullptr;
    Hub* hub = nullptr;
    Hub* other = nullptr;
    scenes::BuiltScreen screen;

    void Build(std::string_view text) {
        {
            engine::World::BuildScope scope(world);
            canvas = world.CreateObject("canvas");
            canvas->AddComponent<engine::Canvas>();
            canvas->AddComponent<engine::RectTransform>();
            hub = world.CreateObject("MainS")->AddComponent<Hub>();
            other = world.CreateObject("RateScene")->AddComponent<Hub>();
            scenes::ScreenBuilder builder(world);
            screen = builder.Build(data::ScreenLayout::Parse(text, "screens/hub.json"), canvas);
            builder.Bind(screen, {&hub->gameObject(), {{"rate", &other->gameObject()}}});
        }
        world.StepFrames(1);
    }

    bool Problem(std::string_view a, std::string_view b) const {
        for (const std::string& p : screen.problems)
            if (p.find(a) != std::string::npos && p.find(b) != std::string::npos) return true;
        return false;
    }
};

TEST(ScreenBuilder, AButtonCallsItsHandlersOnItsTarget) {
    Scene s;
    s.Build(R"({"widgets": [
        {"kind": "button", "name": "Play", "at": [0, 0], "size": [300, 100], "style": "accent",
         "text": "PLAY", "onClick": ["OnPlay", "OnShop"]},
        {"kind": "button", "name": "Rate", "anchor": "top-left", "pivot": "top-left",
         "size": [100, 60], "target": "rate", "onClick": "OnPlay"}]})");
    ASSERT_TRUE(s.screen.problems.empty()) << s.screen.problems.front();
    EXPECT_TRUE(s.ui.ClickButton("OnShop").clicked);
    EXPECT_EQ(s.hub->calls, (std::vector<std::string>{"OnPlay", "OnShop"}));
    // The press goes to the named target only.
    s.hub->calls.clear();
    s.ui.PointerDown(0, engine::Vec2{50.0f, 30.0f});
    s.ui.PointerUp(0, engine::Vec2{50.0f, 30.0f});
    EXPECT_TRUE(s.hub->calls.empty());
    EXPECT_EQ(s.other->calls, std::vector<std::string>{"OnPlay"});
}

TEST(ScreenBuilder, AMisspeltHandlerIsALoadErrorNamingFileAndWidget) {
    Scene s;
    s.Build(R"({"widgets": [
        {"kind": "group", "name": "MainPanel2", "fill": true, "children": [
          {"kind": "button", "name": "Play", "size": [300, 100], "onClick": "OnPlai"}]},
        {"kind": "button", "name": "Store", "anchor": "top", "onClick": "OnShop", "target": "shop"}]})");
    EXPECT_TRUE(
        s.Problem("screens/hub.json: widgets[0].children[0] ('Play')", "no handler 'OnPlai'"));
    EXPECT_TRUE(s.Problem("('Store')", "no target 'shop'"));
    EXPECT_TRUE(s.world.Logged("OnPlai")) << "the error reaches the log";
    // The dead binding is left out rather than failing later at a press.
    EXPECT_EQ(s.ui.FindButton("OnPlai"), nullptr);
}

TEST(ScreenBuilder, TheSceneAskingForAWidgetTheFileLacksIsAProblemToo) {
    Scene s;
    s.Build(R"({"widgets": [{"kind": "label", "name": "cashCount", "text": "0"}]})");
    EXPECT_NE(s.screen.Get<engine::Label>("cashCount"), nullptr);
    EXPECT_EQ(s.screen.Object("goldCount"), nullptr);
    EXPECT_EQ(s.screen.Get<engine::Slider>("cashCount"), nullptr);
    EXPECT_TRUE(s.Problem("hub.json", "'goldCount'"));
    EXPECT_TRUE(s.Problem("hub.json", "'cashCount' is not of the kind"));
}

// A panel is a shade over the whole screen that takes every pointer, with its body, title and
// cross; the animated one plays its closing and hides itself.
TEST(ScreenBuilder, APanelShadesTheScreenAndClosesThroughItsAnimation) {
    Scene s;
    s.Build(R"({"widgets": [
        {"kind": "button", "name": "Behind", "anchor": "top-left", "pivot": "top-left",
         "size": [200, 200], "onClick": "OnShop"},
        {"kind": "panel", "name": "settingPanel", "size": [600, 400], "text": "SETTINGS",
         "close": "crossSetting", "animated": true}]})");
    ASSERT_TRUE(s.screen.problems.empty()) << s.screen.problems.front();
    engine::GameObject* panel = s.screen.Object("settingPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(s.ui.FindButton("OnShop"), nullptr) << "the shade covers what is behind the panel";
    EXPECT_EQ(
        panel->transform().Find("body/title")->gameObject().GetComponent<engine::Label>()->text,
        "SETTINGS");
    EXPECT_TRUE(s.ui.ClickButton("crossSetting").clicked);
    EXPECT_EQ(s.hub->calls, std::vector<std::string>{"crossSetting"});
    auto* animator = panel->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    animator->SetBool("panel", true);
    s.world.StepSeconds(0.5);
    EXPECT_FALSE(panel->activeSelf()) << "the closing animation hides the panel";
    EXPECT_NE(s.ui.FindButton("OnShop"), nullptr);
}

TEST(ScreenBuilder, ARaisedButtonShowsItsPressInItsFace) {
    Scene s;
    s.Build(R"({"widgets": [{"kind": "button", "name": "Play", "size": [300, 100],
                             "style": "accent", "text": "PLAY", "onClick": "OnPlay"}]})");
    auto* button = s.screen.Get<engine::Button>("Play");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->graphic(), s.screen.Get<engine::Image>("Play"));
    const engine::Vec2 centre = s.ui.screenSize() * 0.5f;
    s.ui.PointerDown(0, centre);
    EXPECT_EQ(button->state(), engine::ButtonState::Pressed);
    EXPECT_LT(button->tint().r, 1.0f) << "a pressed button is drawn darker";
    s.ui.PointerUp(0, centre);
    EXPECT_EQ(s.hub->calls, std::vector<std::string>{"OnPlay"});
}

TEST(ScreenBuilder, ASliderReportsEachChangeAndABarStartsAtItsFill) {
    Scene s;
    s.Build(R"({"widgets": [
        {"kind": "slider", "name": "mouseSens", "size": [400, 20], "min": 0.1, "max": 2,
         "onClick": "OnSlide"},
        {"kind": "bar", "name": "loadingBar", "fillName": "slider", "anchor": "bottom",
         "size": [700, 20], "colour": "accent", "fillAmount": 0}]})");
    ASSERT_TRUE(s.screen.problems.empty()) << s.screen.problems.front();
    auto* slider = s.screen.Get<engine::Slider>("mouseSens");
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->maxValue(), 2.0f);
    slider->SetValue(1.5f);
    EXPECT_EQ(s.hub->calls, std::vector<std::string>{"OnSlide"});
    auto* fill = s.screen.Get<engine::Image>("slider");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->fillAmount(), 0.0f);
}

// A count on a small rect (the grenades left) is one object: the scene shows, hides and reads
// it as one, and the pointer passes through it to the button below.
TEST(ScreenBuilder, AnImageWithATextIsABadgeOfOneObject) {
    Scene s;
    s.Build(R"({"widgets": [
        {"kind": "button", "name": "Under", "size": [200, 200], "onClick": "OnShop"},
        {"kind": "image", "name": "gernadeCount", "size": [44, 28], "colour": "panel",
         "raycast": false, "text": "5", "fontSize": 20}]})");
    ASSERT_TRUE(s.screen.problems.empty()) << s.screen.problems.front();
    engine::GameObject* badge = s.screen.Object("gernadeCount");
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(badge->GetComponent<engine::Image>(), nullptr);
    auto* label = badge->GetComponent<engine::Label>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "5");
    EXPECT_EQ(label->fontSize, 20.0f);
    const engine::Vec2 centre = s.ui.screenSize() * 0.5f;
    s.ui.PointerDown(0, centre);
    s.ui.PointerUp(0, centre);
    EXPECT_EQ(s.hub->calls, std::vector<std::string>{"OnShop"});
}

// A round touch button is a disc with a rim, and shows its press in the colour its file
// names, or, naming none, darker the way a menu button does.
TEST(ScreenBuilder, ARoundTouchButtonShowsItsPressInItsFace) {
    Scene s;
    s.world.AddSystem<touch::Controls>(s.world);
    s.Build(R"({"widgets": [
        {"kind": "touchButton", "name": "reloader", "anchor": "left", "size": [80, 80],
         "shape": "round", "raised": true, "colour": "control", "pressed": "accent",
         "icon": "reload", "control": "Reload"},
        {"kind": "touchButton", "name": "zoom", "anchor": "right", "size": [80, 80],
         "shape": "round", "colour": "good", "control": "Zoom"}]})");
    ASSERT_TRUE(s.screen.problems.empty()) << s.screen.problems.front();
    struct Case {
        const char* name;
        engine::Vec4 pressed;
    };
    const engine::Vec4 accent{0.97f, 0.6f, 0.1f, 1.0f};
    const engine::Vec4 good{0.24f, 0.66f, 0.32f, 1.0f};
    for (const Case& c :
         {Case{"reloader", accent}, Case{"zoom", good * engine::Vec4{0.78f, 0.78f, 0.78f, 1.0f}}}) {
        SCOPED_TRACE(c.name);
        auto* button = s.screen.Get<touch::VirtualButton>(c.name);
        ASSERT_NE(button, nullptr);
        auto* face = dynamic_cast<engine::Image*>(button->face.Get());
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->icon, engine::Icon::Disc);
        EXPECT_NE(s.screen.Object(c.name)->transform().Find("rim"), nullptr);
        const engine::Vec4 normal = face->color;
        const engine::Vec2 at =
            s.screen.Object(c.name)->GetComponent<engine::RectTransform>()->screenRect().center();
        s.ui.PointerDown(0, at);
        s.world.StepFrames(1);
        EXPECT_EQ(face->color, c.pressed);
        s.ui.PointerUp(0, at);
        s.world.StepFrames(1);
        EXPECT_EQ(face->color, normal);
    }
}

// A round menu button is pressed on its disc only, and lights in the colour its file names
// while held, the way the round touch controls do; a square one still answers in its corners.
TEST(ScreenBuilder, ARoundButtonIsPressedOnItsDiscAndLightsWhileHeld) {
    Scene s;
    s.Build(R"({"widgets": [
        {"kind": "button", "name": "Swap", "anchor": "top-left", "pivot": "top-left",
         "at": [100, 100], "size": [60, 60], "shape": "round", "style": "danger",
         "pressed": "accent", "icon": "close", "onClick": "OnPlay"},
        {"kind": "button", "name": "Shop", "anchor": "top-left", "pivot": "top-left",
         "at": [300, 100], "size": [60, 60], "style": "button", "onClick": "OnShop"}]})");
    ASSERT_TRUE(s.screen.problems.empty()) << s.screen.problems.front();
    struct Tap {
        engine::Vec2 at;
        const char* handler;  // nullptr: nothing pressed
    };
    const Tap taps[] = {
        {{103, 103}, nullptr},   // the round button's corner
        {{157, 157}, nullptr},   // and the opposite one
        {{130, 102}, "OnPlay"},  // the top of its disc
        {{303, 103}, "OnShop"},  // the square button's corner
    };
    for (const Tap& t : taps) {
        SCOPED_TRACE(std::to_string(t.at.x) + "," + std::to_string(t.at.y));
        s.hub->calls.clear();
        s.ui.PointerDown(0, t.at);
        s.ui.PointerUp(0, t.at);
        EXPECT_EQ(s.hub->calls, t.handler != nullptr ? std::vector<std::string>{t.handler}
                                                     : std::vector<std::string>{});
    }
    auto* button = s.screen.Get<engine::Button>("Swap");
    ASSERT_NE(button, nullptr);
    auto* face = dynamic_cast<engine::Image*>(button->graphic());
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->icon, engine::Icon::Disc);
    s.ui.PointerDown(0, {130, 130});
    const engine::Vec4 shown = face->color * button->tint();
    const engine::Vec4 accent{0.97f, 0.6f, 0.1f, 1.0f};
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(shown[c], accent[c], 1e-5f) << "channel " << c;
    s.ui.PointerUp(0, {130, 130});
    EXPECT_EQ(button->tint(), engine::Vec4{1.0f});
}

}  // namespace
}  // namespace menu_test

namespace menu_test {
namespace {

// Buttons, panels and cards are drawn with rounded corners in one style, and a finger finds a
// button only inside its rounded corners; on a phone and a tablet the corners grow with the
// rest of the screen. A card stacked from a head and a foot rounds only its outer corners, and
// what lies along a rounded face's edge keeps to its outline.
TEST(ScreenBuilder, ButtonsPanelsAndCardsAreRoundedAndPressedOnlyInsideTheirCorners) {
    struct Size {
        float width, height;
    };
    for (const Size screen : {Size{1280, 720}, Size{2340, 1080}, Size{2048, 1536}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(screen.width)) + "x" +
                     std::to_string(static_cast<int>(screen.height)));
        Scene s;
        s.ui.SetScreenSize(engine::Vec2{screen.width, screen.height});
        s.world.AddSystem<touch::Controls>(s.world);
        s.Build(R"({"widgets": [
            {"kind": "button", "name": "Behind", "fill": true, "colour": "clear",
             "onClick": "OnShop"},
            {"kind": "button", "name": "Play", "anchor": "top-left", "pivot": "top-left",
             "at": [100, 100], "size": [200, 60], "style": "accent", "text": "PLAY",
             "onClick": "OnPlay"},
            {"kind": "button", "name": "Square", "anchor": "top-left", "pivot": "top-left",
             "at": [400, 100], "size": [100, 60], "corner": 0, "onClick": "OnPlay"},
            {"kind": "image", "name": "head", "anchor": "top-left", "pivot": "top-left",
             "at": [100, 300], "size": [180, 70], "colour": "sheet", "raised": true,
             "corners": "top", "raycast": false, "children": [
               {"kind": "image", "name": "ribbon", "anchor": "top", "pivot": "top",
                "size": [180, 8], "colour": "accent", "parentCorners": true,
                "raycast": false}]},
            {"kind": "bar", "name": "track", "anchor": "top-left", "pivot": "top-left",
             "at": [400, 300], "size": [300, 20], "fillName": "red", "fillAmount": 0.5},
            {"kind": "touchButton", "name": "pause", "anchor": "top-left", "pivot": "top-left",
             "at": [800, 100], "size": [64, 64], "pressed": "accent", "control": "Reload"},
            {"kind": "panel", "name": "pausePanel", "size": [600, 300], "text": "PAUSED",
             "active": false}]})");
        ASSERT_TRUE(s.screen.problems.empty()) << s.screen.problems.front();
        const float scale = s.canvas->GetComponent<engine::Canvas>()->scale();
        ASSERT_GT(scale, 0.0f);

        // Taps in canvas units about the button's top-left corner (100, 100), whose arc of 10
        // is centred on (110, 110): 2.5 units in along the diagonal is 10.6 from that centre.
        struct Tap {
            engine::Vec2 at;
            const char* handler;
        };
        const Tap taps[] = {
            {{102.5f, 102.5f}, "OnShop"},  // outside the arc, inside the square
            {{103.5f, 103.5f}, "OnPlay"},  // 9.2 from its centre
            {{100.5f, 130.0f}, "OnPlay"},  // the straight edge
            {{297.5f, 157.5f}, "OnShop"},  // the bottom-right corner's
            {{401.0f, 101.0f}, "OnPlay"},  // a square button answers in its corner
        };
        for (const Tap& t : taps) {
            SCOPED_TRACE(std::to_string(t.at.x) + "," + std::to_string(t.at.y));
            s.hub->calls.clear();
            s.ui.PointerDown(0, t.at * scale);
            s.ui.PointerUp(0, t.at * scale);
            EXPECT_EQ(s.hub->calls, std::vector<std::string>{t.handler});
        }

        // The raised button's shadow is rounded as its face is, and its light top band keeps
        // inside the face's corners.
        engine::GameObject* play = s.screen.Object("Play");
        ASSERT_NE(play, nullptr);
        for (const char* part : {"face", "shadow", "shine"}) {
            SCOPED_TRACE(part);
            engine::Transform* t = play->transform().Find(part);
            ASSERT_NE(t, nullptr);
            auto* image = t->gameObject().GetComponent<engine::Image>();
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->cornerRadius, 10.0f);
            EXPECT_EQ(image->parentCorners, std::string(part) == "shine");
        }
        auto* head = s.screen.Get<engine::Image>("head");
        ASSERT_NE(head, nullptr);
        engine::Transform* headFace = s.screen.Object("head")->transform().Find("face");
        ASSERT_NE(headFace, nullptr);
        auto* headImage = headFace->gameObject().GetComponent<engine::Image>();
        EXPECT_EQ(headImage->roundedCorners,
                  engine::Graphic::kTopLeft | engine::Graphic::kTopRight);
        auto* ribbon = s.screen.Get<engine::Image>("ribbon");
        ASSERT_NE(ribbon, nullptr);
        EXPECT_TRUE(ribbon->parentCorners);
        EXPECT_EQ(ribbon->cornerRadius, headImage->cornerRadius) << "the card's own radius";
        // A bar is a pill, and its fill is cut by the same outline.
        auto* red = s.screen.Get<engine::Image>("red");
        ASSERT_NE(red, nullptr);
        EXPECT_EQ(red->cornerRadius, 10.0f);
        // The panel's body and its accent band along the top.
        engine::Transform* body = s.screen.Object("pausePanel")->transform().Find("body");
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->Find("face")->gameObject().GetComponent<engine::Image>()->cornerRadius,
                  20.0f);
        auto* band = body->Find("band")->gameObject().GetComponent<engine::Image>();
        EXPECT_TRUE(band->parentCorners);
        EXPECT_EQ(band->cornerRadius, 20.0f);

        // A held touch button lights its rounded face, which stays rounded.
        auto* pause = s.screen.Get<touch::VirtualButton>("pause");
        ASSERT_NE(pause, nullptr);
        auto* face = dynamic_cast<engine::Image*>(pause->face.Get());
        ASSERT_NE(face, nullptr);
        const engine::Vec2 centre = engine::Vec2{832.0f, 132.0f} * scale;
        s.ui.PointerDown(1, centre);
        s.world.StepFrames(1);
        EXPECT_EQ(face->color, (engine::Vec4{0.97f, 0.6f, 0.1f, 1.0f}));
        EXPECT_EQ(face->cornerRadius, 10.0f);
        EXPECT_EQ(face->hitShape, engine::HitShape::Rounded);
        s.ui.PointerUp(1, centre);
    }
}

}  // namespace
}  // namespace menu_test
