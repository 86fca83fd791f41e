// Night frames drawn the cheap way, each draw carrying only the lamps that reach its shapes
// and its part of the screen, are the frames every lamp on every shape would draw.

#include "MissionFrames.h"

namespace {

using desktop::Image;
using desktop::Renderer;
using frames_test::MissionFrames;

TEST(LampFrames, ANightStartIsTheSameWhenEachDrawTakesOnlyTheLampsThatReachIt) {
    // The compound from its ridge and from inside the courtyard, and the town's hotel roof.
    for (int mission : {1, 19, 10}) {
        SCOPED_TRACE("mission " + std::to_string(mission));
        MissionFrames w;
        w.StartMission(mission);
        w.StepSeconds(1.0);
        for (float scale : {1.0f, 0.5f}) {
            SCOPED_TRACE("scale " + std::to_string(scale));
            w.renderer().SetSceneScale(scale);
            const std::string name = "lamps-" + std::to_string(mission) + "-" +
                                     std::to_string(static_cast<int>(scale * 100));
            w.renderer().SetLampCuts(Renderer::LampCuts::None);
            const Image everyLamp = w.Draw(name + "-every-lamp");
            const int draws = w.renderer().stats().drawCalls;
            for (Renderer::LampCuts cuts :
                 {Renderer::LampCuts::Paying, Renderer::LampCuts::Every}) {
                w.renderer().SetLampCuts(cuts);
                const Image cut =
                    w.Draw(name + (cuts == Renderer::LampCuts::Every ? "-every-cut" : ""));
                if (cuts == Renderer::LampCuts::Every) {
                    EXPECT_GT(w.renderer().stats().drawCalls, draws + 10);
                }
                int differ = 0;
                for (std::size_t i = 0; i < everyLamp.rgba.size(); ++i)
                    differ += everyLamp.rgba[i] != cut.rgba[i];
                EXPECT_EQ(differ, 0)
                    << (cuts == Renderer::LampCuts::Every ? "every cut" : "paying cuts");
            }
        }
    }
}

}  // namespace
