// A street or yard lamp at night, zoomed in on as through the sniper's scope, reads as a lamp:
// a dark hood over warm, glowing glass, the glass neither burnt out to white nor one flat
// colour.

#include <algorithm>

#include "MissionFrames.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshRenderer.h"

namespace {

using desktop::Image;
using engine::Vec3;
using frames_test::MissionFrames;

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

TEST(LampHeadFrames, ALampInTheScopeIsADarkHoodOverWarmGlowingGlass) {
    // The compound from its ridge and from its east hill, the town from the hotel roof.
    for (int mission : {1, 4, 10}) {
        SCOPED_TRACE("mission " + std::to_string(mission));
        MissionFrames w;
        w.StartMission(mission);
        w.StepSeconds(1.0);
        engine::GameObject* eye = w.FindWithTag("MainCamera");
        ASSERT_NE(eye, nullptr);
        auto* camera = eye->GetComponent<engine::Camera>();
        ASSERT_NE(camera, nullptr);
        const Vec3 from = eye->transform().position();

        // The nearest lamp head in front of the eye, with the rest of its head.
        std::vector<engine::MeshRenderer*> glasses, heads;
        for (engine::MeshRenderer* r : w.FindObjectsOfType<engine::MeshRenderer>()) {
            const std::string& name = r->gameObject().name();
            if (EndsWith(name, "_glass")) glasses.push_back(r);
            if (EndsWith(name, "_head")) heads.push_back(r);
        }
        ASSERT_FALSE(glasses.empty());
        auto distance = [&](engine::MeshRenderer* r) {
            return glm::length(r->transform().position() - from);
        };
        auto nearest = std::min_element(glasses.begin(), glasses.end(), [&](auto* a, auto* b) {
            return distance(a) < distance(b);
        });
        engine::MeshRenderer* glass = *nearest;
        const std::string lamp = glass->gameObject().name().substr(
            0, glass->gameObject().name().size() - std::string("_glass").size());
        auto head = std::find_if(heads.begin(), heads.end(),
                                 [&](auto* r) { return r->gameObject().name() == lamp + "_head"; });
        ASSERT_NE(head, heads.end());

        // Level with the head from a little below, as a player on the ground sees it, and
        // zoomed so that the head is about a fifth of the screen wide.
        const Vec3 target = glass->transform().position();
        const float d = distance(glass);
        eye->transform().SetRotation(engine::math::LookRotation(target - from));
        camera->fieldOfView =
            std::clamp(2.0f * std::atan(2.5f * 0.6f / d) * engine::math::kRad2Deg, 1.0f, 60.0f);

        const Image seen = w.Draw("lamp-head-" + std::to_string(mission));
        glass->SetEnabled(false);
        (*head)->SetEnabled(false);
        const Image gone = w.Draw("lamp-head-" + std::to_string(mission) + "-gone");

        int pixels = 0, white = 0, dark = 0, glowing = 0;
        float brightest = 0.0f, dimmestGlow = 1.0f;
        for (int y = 0; y < seen.height; ++y)
            for (int x = 0; x < seen.width; ++x) {
                const std::uint8_t* a = seen.At(x, y);
                const std::uint8_t* b = gone.At(x, y);
                if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 6)
                    continue;
                ++pixels;
                const float l = MissionFrames::Luminance(seen, x, y);
                white += a[0] > 247 && a[1] > 247 && a[2] > 247;
                dark += l < 0.2f;
                // Glowing glass: bright and warm, red over green over blue.
                if (l > 0.35f && a[0] > a[1] && a[1] > a[2]) {
                    ++glowing;
                    brightest = std::max(brightest, l);
                    dimmestGlow = std::min(dimmestGlow, l);
                }
            }
        std::printf(
            "[ lamp ] mission %d %s at %.0f m: %d px, %.1f %% hood, %.1f %% glass "
            "(luminance %.2f-%.2f), %d white\n",
            mission, lamp.c_str(), d, pixels, 100.0f * dark / std::max(pixels, 1),
            100.0f * glowing / std::max(pixels, 1), dimmestGlow, brightest, white);
        ASSERT_GT(pixels, 2000) << "the lamp is not on screen";
        EXPECT_LT(white, pixels / 100);
        EXPECT_GT(dark, pixels / 5);
        EXPECT_GT(glowing, pixels / 8);
        EXPECT_GT(brightest, 0.55f);
        // Shaded by the bulb under it, not one flat colour.
        EXPECT_GT(brightest - dimmestGlow, 0.1f);
    }
}

}  // namespace
