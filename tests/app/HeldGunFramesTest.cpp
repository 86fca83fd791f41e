// The gun in the player's hands as he sees it: readable at night, where the moon alone would
// leave dark steel a black shape, by a fill light that touches nothing but the gun; by day the
// fill is off and the gun looks as the sun makes it.

#include "MissionFrames.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"

namespace {

using desktop::Image;
using frames_test::MissionFrames;

struct Compared {
    int pixels = 0;  // that differ between the two frames
    double meanA = 0.0, meanB = 0.0;
};

// The pixels where two frames differ, and how bright each frame is there.
Compared Difference(const Image& a, const Image& b) {
    Compared c;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const float pa = MissionFrames::Luminance(a, x, y),
                        pb = MissionFrames::Luminance(b, x, y);
            if (std::abs(pa - pb) < 0.004f) continue;
            c.meanA += pa;
            c.meanB += pb;
            ++c.pixels;
        }
    if (c.pixels > 0) {
        c.meanA /= c.pixels;
        c.meanB /= c.pixels;
    }
    return c;
}

TEST(HeldGunFrames, AtNightAFillLightsTheGunAndNothingElseByDayItIsOff) {
    struct Case {
        int mission;
        const char* name;
        bool night;
    };
    const Case cases[] = {
        {1, "night-compound", true},
        {10, "night-street", true},
        {2, "day-street", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MissionFrames w;
        w.StartMission(c.mission);
        w.StepSeconds(1.0);
        engine::GameObject* weaponCamera = w.FindWithTag("weaponCam");
        ASSERT_NE(weaponCamera, nullptr);
        auto* view = weaponCamera->GetComponent<engine::Camera>();
        engine::GameObject* fillObject = w.Find("Weapon Fill");
        ASSERT_NE(fillObject, nullptr);
        auto* fill = fillObject->GetComponent<engine::Light>();
        ASSERT_NE(fill, nullptr);

        const Image lit = w.Draw(std::string("gun-") + c.name);
        fill->SetEnabled(false);
        const Image unlit = w.Draw(std::string("gun-") + c.name + "-no-fill");
        view->SetEnabled(false);
        const Image bareUnlit = w.Draw(std::string("gun-") + c.name + "-no-gun-no-fill");
        fill->SetEnabled(true);
        const Image bare = w.Draw(std::string("gun-") + c.name + "-no-gun");
        view->SetEnabled(true);

        // The gun: what goes when the weapon's camera is off.
        const Compared gun = Difference(lit, bare);
        ASSERT_GT(gun.pixels, 20000) << "the gun is not in view";
        const Compared byFill = Difference(lit, unlit);
        std::printf("[ gun ] %s: %d px of gun at %.3f, %.3f without the fill (%d px changed)\n",
                    c.name, gun.pixels, gun.meanA, byFill.pixels > 0 ? byFill.meanB : gun.meanA,
                    byFill.pixels);
        if (c.night) {
            // Steel a player can make out, and clearly more of it than the moon gives.
            EXPECT_GT(gun.meanA, 0.11);
            EXPECT_GT(byFill.pixels, gun.pixels / 2);
            EXPECT_GT(byFill.meanA, byFill.meanB * 1.3);
            // Only the gun: with the gun out of the picture the fill changes no pixel.
            EXPECT_EQ(Difference(bare, bareUnlit).pixels, 0);
        } else {
            EXPECT_EQ(byFill.pixels, 0) << "the fill shows by day";
        }
    }
}

}  // namespace
