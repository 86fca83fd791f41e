// The rating prompt: high ratings go to the store page and count as rated, low ones open a
// feedback mail, Later only closes.

#include "MenuWorld.h"
#include "menu/RateScene.h"
#include "platform/services/Settings.h"

namespace menu_test {
namespace {

// A failed ASSERT here leaves only this helper; the calling test still runs on.
void OpenPrompt(MenuWorld& w) {
    w.StartMenu();
    w.Press("OpenPrompt");
    ASSERT_TRUE(w.Shown("rateUS"));
}

TEST(Rating, ALowRatingOpensTheFeedbackMailASecondLater) {
    MenuWorld w;
    OpenPrompt(w);
    w.Press("OnStar3");
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(w.Shown("litStar" + std::to_string(n)), n <= 3) << n;
    EXPECT_FALSE(w.Shown("later"));
    EXPECT_TRUE(w.Shown("thanks"));
    // The mail must wait: nothing is open right after the press, and the step of 1.05 seconds
    // passes the one-second delay.
    EXPECT_TRUE(w.launcher->opened.empty());
    w.StepSeconds(1.05);
    // Stops the test before opened[0] is read from an empty list.
    ASSERT_EQ(w.launcher->opened.size(), 1u);
    EXPECT_EQ(w.launcher->opened[0], "mailto:" + services::Settings::Of(w).addresses.feedbackMail +
                                         "?subject=Vantora%20Feedback.&body=%20");
    EXPECT_FALSE(w.Shown("rateUS"));
    // Asks for the key itself, so even a stored 0 would fail.
    EXPECT_FALSE(w.Store().HasKey(key::kRated));
}

TEST(Rating, AHighRatingCountsAsRatedAndOpensTheStorePage) {
    MenuWorld w;
    OpenPrompt(w);
    w.Press("OnStar5");
    EXPECT_EQ(w.Get(key::kRated), 1);
    EXPECT_FALSE(w.Shown("rateUS")) << "closed at once";
    // The panel is already hidden while the link is still pending, so the delayed opening has to
    // survive the closing of the prompt.
    EXPECT_TRUE(w.launcher->opened.empty());
    w.StepSeconds(1.05);
    EXPECT_EQ(w.launcher->opened,
              std::vector<std::string>{services::Settings::Of(w).addresses.gameStorePage});
}

TEST(Rating, LaterOnlyCloses) {
    MenuWorld w;
    OpenPrompt(w);
    w.Press("OnLater");
    // Longer than the delay of the other ratings, so a link opened late would be caught here.
    w.StepSeconds(1.5);
    EXPECT_FALSE(w.Shown("rateUS"));
    EXPECT_TRUE(w.launcher->opened.empty());
    EXPECT_FALSE(w.Store().HasKey(key::kRated));
}

TEST(Rating, MailTextsAreEscapedWithSpacesAsPercentTwenty) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // An unescaped & would end the mail's subject and start another field, and a space must not
    // become a plus sign. Letters and the full stop pass unchanged, and empty text stays empty.
    for (Case c : {Case{" ", "%20"}, Case{"Vantora Feedback.", "Vantora%20Feedback."},
                   Case{"a+b&c=d?", "a%2Bb%26c%3Dd%3F"}, Case{"", ""}}) {
        EXPECT_EQ(menu::RateScene::MyEscapeURL(c.text), c.escaped) << c.text;
    }
}

}  // namespace
}  // namespace menu_test
