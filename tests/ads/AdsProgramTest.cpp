#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "../app/ProgramRun.h"

namespace {

class AdsProgram : public app_test::ProgramRun {
protected:
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(Path(name)) << text;
    }
    nlohmann::json Dump(const std::string& name) {
        std::ifstream in(Path(name));
        return nlohmann::json::parse(in, nullptr, false);
    }
};

}  // namespace

// A player on the hub opens the gold top-up, picks the free gold, watches the video to its end
// and collects: the store has the video's 10 gold on top of the welcome reward's 20.
TEST_F(AdsProgram, AVideoWatchedToTheEndOnTheGoldTopUpPaysItsGold) {
    Write("settings.json",
          R"({"ads": {"house": {"videoOutcome": "watch", "videoSeconds": 3, "loadDelay": 0.5}}})");
    // A first start on the same day, so that the second one opens no daily bonus over the hub.
    Write("first.txt", "wait 0.5\nquit\n");
    ASSERT_EQ(Run("--fixed-dt 0.0166667 --script '" + Path("first.txt") + "'"), 0) << output;
    Write("watch.txt",
          "wait 1\n"
          "click OnCollectOneTime\n"
          "wait 2\n"
          "click OnBuyGold\n"
          "click OnGold\n"
          "click goldRewarded\n"
          "wait 1\n"
          "store-dump " +
              Path("during.json") +
              "\n"
              "wait 3\n"
              "click OnCollection\n"
              "wait 1.5\n"
              "store-dump " +
              Path("after.json") +
              "\n"
              "quit\n");
    ASSERT_EQ(Run("--fixed-dt 0.0166667 --script '" + Path("watch.txt") + "'"), 0) << output;

    const nlohmann::json during = Dump("during.json");
    ASSERT_TRUE(during.is_object()) << output;
    EXPECT_EQ(during.value("gold", -1), 20) << "nothing is paid while the video plays";
    EXPECT_EQ(during.value("VideoAllow", -1), 0);

    const nlohmann::json after = Dump("after.json");
    ASSERT_TRUE(after.is_object()) << output;
    EXPECT_EQ(after.value("gold", -1), 30);
    EXPECT_EQ(after.value("cash", -1), 200);
    EXPECT_EQ(after.value("reward", -1), 2);
    EXPECT_EQ(after.value("rewardedScene", -1), 3);
    EXPECT_EQ(after.value("VideoAllow", -1), 0) << "the video allowance is cooling down";
    EXPECT_EQ(after.value("StaticAllow", -1), 1);

    std::ifstream analytics(Path("analytics.jsonl"));
    std::string events((std::istreambuf_iterator<char>(analytics)),
                       std::istreambuf_iterator<char>());
    EXPECT_NE(events.find(R"("event":"ad_finished","scene":"menu","ad":"rewardedVideo")"),
              std::string::npos)
        << events;
    EXPECT_NE(events.find(R"("event":"reward_paid","scene":"menu","reward":"gold+10")"),
              std::string::npos)
        << events;
}
