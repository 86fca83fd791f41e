// What a player sees of a mission's world, drawn by the real renderer: the sun's (or the
// moon's) shadows on the ground, painted surfaces rather than flat colour, an enemy that
// stands out from what is behind him, and never a frame of one colour.

#include <algorithm>
#include <map>

#include "MissionFrames.h"
#include "enemies/CharacterDamage.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshRenderer.h"

namespace {

using desktop::Image;
using desktop::RenderFeatures;
using engine::Vec3;
using frames_test::MissionFrames;

float Brightness(const Image& image, int x, int y) {
    const std::uint8_t* p = image.At(x, y);
    return (0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]) / 255.0f;
}

// The share of the frame's pixels that are of its commonest colour (to 1/32 a channel).
float CommonestColourShare(const Image& image) {
    std::map<int, int> counts;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.At(x, y);
            ++counts[(p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3)];
        }
    int most = 0;
    for (const auto& [colour, n] : counts)
        most = std::max(most, n);
    return static_cast<float>(most) / static_cast<float>(image.width * image.height);
}

// Fine detail: the mean brightness step between neighbouring pixels over the 3D view below
// the HUD's top row and left of its buttons.
float Detail(const Image& image) {
    double sum = 0.0;
    int n = 0;
    for (int y = 160; y < image.height - 1; y += 2)
        for (int x = 360; x < 900; x += 2) {
            sum += std::abs(Brightness(image, x + 1, y) - Brightness(image, x, y)) +
                   std::abs(Brightness(image, x, y + 1) - Brightness(image, x, y));
            ++n;
        }
    return static_cast<float>(sum / std::max(n, 1));
}

struct Look {
    int mission;
    const char* name;
    float minShadowShare;  // of the frame's pixels darkened by the shadows
};

// The start view of a day mission and of two night missions (the town under its lamps, the
// compound under the moon alone).
const Look kLooks[] = {
    {2, "day-street", 0.01f},
    {10, "night-street", 0.002f},
    {1, "night-compound", 0.0005f},
};

TEST(LookFrames, ShadowsFallUnderThingsSurfacesArePaintedAndNoFrameIsFlat) {
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        MissionFrames w;
        w.StartMission(look.mission);
        w.StepSeconds(1.0);
        w.renderer().SetFeatures(RenderFeatures{});
        const Image full = w.Draw(std::string(look.name) + "-start");
        EXPECT_GT(MissionFrames::Spread(full), 0.3f);
        EXPECT_LT(CommonestColourShare(full), 0.4f);

        w.renderer().SetFeatures(RenderFeatures{.shadows = false});
        const Image unshadowed = w.Draw(std::string(look.name) + "-no-shadows");
        int darkened = 0, lightened = 0;
        for (int y = 0; y < full.height; ++y)
            for (int x = 0; x < full.width; ++x) {
                const float d = Brightness(full, x, y) - Brightness(unshadowed, x, y);
                darkened += d < -0.03f;
                lightened += d > 0.03f;
            }
        const float share = static_cast<float>(darkened) / (full.width * full.height);
        EXPECT_GT(share, look.minShadowShare);
        // A shadow only ever takes light away.
        EXPECT_LT(lightened, darkened / 50 + 10);

        w.renderer().SetFeatures(RenderFeatures{.patterns = false});
        const Image flat = w.Draw(std::string(look.name) + "-flat");
        EXPECT_GT(Detail(full), Detail(flat) * 1.25f) << Detail(full) << " vs " << Detail(flat);
        std::printf("[ look ] %s: shadow %.1f %% of the frame, detail %.4f (flat colours %.4f)\n",
                    look.name, share * 100.0f, Detail(full), Detail(flat));
    }
}

// Through a scope-like view onto the mission's first enemy, the pixels that are the enemy
// differ clearly from what the same pixels show without him: the figure reads by day and at
// night. The figure is found as the pixels that change when his renderers are switched off.
TEST(LookFrames, AnEnemyAtHisPostStandsOutFromHisBackground) {
    struct Case {
        int mission;
        const char* name;
        Vec3 post;  // where he stands
        float minContrast;
    };
    const Case cases[] = {
        {2, "day-balcony", {-9.3f, 7.0f, 20.0f}, 0.2f},
        {10, "night-bank-roof", {-12.0f, 14.0f, 76.0f}, 0.2f},
        {1, "night-gatehouse-roof", {-8.0f, 5.0f, 40.0f}, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MissionFrames w;
        w.StartMission(c.mission);
        w.StepSeconds(1.0);
        std::vector<enemies::CharacterDamage*> enemies =
            w.FindObjectsOfType<enemies::CharacterDamage>();
        ASSERT_FALSE(enemies.empty());
        auto nearest = std::min_element(enemies.begin(), enemies.end(), [&](auto* a, auto* b) {
            return glm::length(a->transform().position() - c.post) <
                   glm::length(b->transform().position() - c.post);
        });
        engine::GameObject& enemy = (*nearest)->gameObject();
        ASSERT_LT(glm::length(enemy.transform().position() - c.post), 2.0f);
        engine::GameObject* eye = w.FindWithTag("MainCamera");
        ASSERT_NE(eye, nullptr);
        auto* camera = eye->GetComponent<engine::Camera>();
        ASSERT_NE(camera, nullptr);
        const Vec3 from = eye->transform().position();
        const Vec3 chest = enemy.transform().position() + Vec3{0.0f, 1.2f, 0.0f};
        eye->transform().SetRotation(engine::math::LookRotation(chest - from));
        // Zoomed so that he stands about a fifth of the screen tall.
        const float distance = glm::length(chest - from);
        camera->fieldOfView = std::clamp(
            2.0f * std::atan(1.8f * 2.5f / distance) * engine::math::kRad2Deg, 2.0f, 60.0f);

        const Image seen = w.Draw(std::string("enemy-") + c.name);
        std::vector<engine::MeshRenderer*> parts =
            enemy.GetComponentsInChildren<engine::MeshRenderer>();
        ASSERT_FALSE(parts.empty());
        for (engine::MeshRenderer* r : parts)
            r->SetEnabled(false);
        const Image behind = w.Draw(std::string("enemy-") + c.name + "-gone");
        for (engine::MeshRenderer* r : parts)
            r->SetEnabled(true);

        // How far, pixel by pixel, the figure is from what it covers, against how bright that
        // is: a lit soldier on a dark wall and a dark one against the sky both score high, a
        // figure that melts into the wall scores near 0.
        double difference = 0.0, background = 0.0;
        int pixels = 0;
        for (int y = 0; y < seen.height; ++y)
            for (int x = 0; x < seen.width; ++x) {
                const float a = Brightness(seen, x, y), b = Brightness(behind, x, y);
                if (std::abs(a - b) < 0.004f) continue;
                difference += std::abs(a - b);
                background += b;
                ++pixels;
            }
        ASSERT_GT(pixels, 1500) << "the enemy is not on screen";
        difference /= pixels;
        background /= pixels;
        const double contrast = difference / std::max(background, 0.05);
        std::printf("[ look ] enemy %s: %d px, %.3f from a background of %.3f, contrast %.2f\n",
                    c.name, pixels, difference, background, contrast);
        EXPECT_GT(contrast, c.minContrast);
    }
}

}  // namespace
