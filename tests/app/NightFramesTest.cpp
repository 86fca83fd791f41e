// A night mission as the player sees it: its lamps throw pools of light and its windows glow
// at full strength, in the town and in the compound alike, from where each mission starts.

#include <set>

#include "MissionFrames.h"
#include "data/MissionSet.h"
#include "platform/engine/render/Light.h"

namespace {

using desktop::Image;
using desktop::RenderFeatures;
using frames_test::MissionFrames;

TEST(NightFrames, EveryNightStartShowsLampLightAndLitWindows) {
    // One mission from each start of each area that is ever played at night.
    const data::MissionSet& shipped = missions_test::ShippedContent().missions();
    std::set<std::string> seen;
    for (int n = 1; n <= data::kMissionCount; ++n) {
        const data::Mission* record = shipped.Find(n);
        ASSERT_NE(record, nullptr);
        if (record->scene.sky != data::Sky::Night) continue;
        if (!seen.insert(std::string(data::AreaName(record->scene.area))).second) continue;
        SCOPED_TRACE("mission " + std::to_string(n));
        MissionFrames w;
        w.StartMission(n);
        w.StepSeconds(1.0);
        int lamps = 0;
        for (engine::Light* light : w.FindObjectsOfType<engine::Light>())
            lamps += light->nightOnly && light->type == engine::LightType::Point;
        EXPECT_GE(lamps, 8);

        w.renderer().SetFeatures(RenderFeatures{});
        const Image lit = w.Draw("night-" + std::to_string(n));
        w.renderer().SetFeatures(RenderFeatures{.nightLights = false});
        const Image moonOnly = w.Draw("night-" + std::to_string(n) + "-moon-only");
        int brighter = 0;
        for (int y = 0; y < lit.height; ++y)
            for (int x = 0; x < lit.width; ++x)
                brighter += MissionFrames::Luminance(lit, x, y) >
                            MissionFrames::Luminance(moonOnly, x, y) + 0.08f;
        const float share = static_cast<float>(brighter) / (lit.width * lit.height);
        std::printf("[ night ] mission %d: %.1f %% of the frame lit by lamps and windows\n", n,
                    share * 100.0f);
        EXPECT_GT(share, 0.03f);
    }
}

}  // namespace
