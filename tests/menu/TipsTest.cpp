// The menu's tips ticker and typewriter label: one character every other frame, the next tip
// every 3 s, and nothing typed while the label is hidden.

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "menu/TextArray.h"
#include "menu/TextArray1.h"
#include "platform/engine/ui/Label.h"

namespace menu_test {
namespace {

struct Ticker {
    testing_support::TestWorld world;  // 60 frames a second
    engine::Label* label = nullptr;

    template <class T>
    explicit Ticker(T*, std::string text = "") {
        engine::World::BuildScope scope(world);
        engine::GameObject* object = world.CreateObject("tips");
        label = object->AddComponent<engine::Label>();
        label->text = std::move(text);
        object->AddComponent<T>();
    }
};

TEST(Tips, EachTipIsTypedAtOneCharacterEveryOtherFrameAndTheNextFollowsThreeSecondsLater) {
    Ticker t(static_cast<menu::TextArray*>(nullptr));
    // The first call comes 0.1 s after the start; then one more character every two frames.
    int frames = 0;
    while (t.label->text.empty() && frames++ < 30)
        t.world.StepFrames(1);
    EXPECT_EQ(t.label->text, "U");
    t.world.StepFrames(2);
    EXPECT_EQ(t.label->text, "Up");
    t.world.StepFrames(2);
    EXPECT_EQ(t.label->text, "Upg");
    t.world.StepSeconds(1.0);
    EXPECT_EQ(t.label->text, "Upgrade your Weapons");
    const char* next[] = {"Buy new weapons", "Spin every 12 hour", "Get Daily Bonus",
                          "Upgrade your Weapons"};
    for (const char* tip : next) {
        t.world.StepSeconds(3.0);
        EXPECT_EQ(t.label->text, tip);
    }
}

TEST(Tips, AHiddenTickerClearsItsLabelAndKeepsItsPlace) {
    Ticker t(static_cast<menu::TextArray*>(nullptr));
    t.world.StepSeconds(1.5);
    auto* ticker = t.label->gameObject().GetComponent<menu::TextArray>();
    EXPECT_EQ(ticker->i, 1);
    t.label->gameObject().SetActive(false);
    t.world.StepSeconds(6.0);
    EXPECT_EQ(t.label->text, "");
    EXPECT_EQ(ticker->i, 1) << "no tip moves on unseen";
    t.label->gameObject().SetActive(true);
    t.world.StepSeconds(3.0);
    EXPECT_EQ(t.label->text, "Buy new weapons");
}

TEST(Tips, TheTypewriterLabelTypesItsOwnTextOnce) {
    Ticker t(static_cast<menu::TextArray1*>(nullptr), "Aim for the h\xc3\xa9" "ad");
    t.world.StepFrames(1);
    EXPECT_EQ(t.label->text, "Aim for the h\xc3\xa9" "ad") << "untouched until the first call";
    // Every character appears whole: the two-byte letter is never shown half-written.
    const std::string whole = "Aim for the h\xc3\xa9" "ad";
    for (int frame = 0; frame < 120; ++frame) {
        t.world.StepFrames(1);
        const std::string& shown = t.label->text;
        EXPECT_EQ(whole.compare(0, shown.size(), shown), 0) << shown;
        EXPECT_NE(shown.size(), std::string("Aim for the h\xc3").size()) << "half a letter";
    }
    EXPECT_EQ(t.label->text, whole);
}

}  // namespace
}  // namespace menu_test
