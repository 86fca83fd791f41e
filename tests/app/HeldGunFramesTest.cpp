// The gun in the player's hands as he sees it: readable at night, where the moon alone would
// leave dark steel a black shape, by a fill light that touches nothing but the gun; by day the
// fill is off and the gun looks as the sun makes it.

#include "MissionFrames.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/shooter/PlayerController.h"
#include "platform/shooter/WeaponManager.h"
#include "platform/touch/Controls.h"
#include "platform/touch/InputMap.h"
#include "weapons/WeaponBehavior.h"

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

// Where the gun's pixels are: what goes when the weapon's camera is off.
struct GunOnScreen {
    int pixels = 0;
    double centreX = 0.0, centreY = 0.0;  // their mean, in pixels from the top left
    int topRow = -1, topColumn = -1;      // the highest of them (the middle of that row's run)
};

GunOnScreen FindGun(const Image& withGun, const Image& without) {
    GunOnScreen g;
    for (int y = 0; y < withGun.height; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < withGun.width; ++x) {
            const std::uint8_t* p = withGun.At(x, y);
            const std::uint8_t* q = without.At(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < 12)
                continue;
            ++g.pixels;
            g.centreX += x;
            g.centreY += y;
            if (first < 0) first = x;
            last = x;
        }
        if (first >= 0 && g.topRow < 0) {
            g.topRow = y;
            g.topColumn = (first + last) / 2;
        }
    }
    if (g.pixels > 0) {
        g.centreX /= g.pixels;
        g.centreY /= g.pixels;
    }
    return g;
}

// The rifle in hand by day and at night: at the hip to the lower right; zoomed, brought up to
// the eye, the top of its sights on the screen's middle column just under the crosshair.
TEST(HeldGunFrames, ZoomedTheRifleSightsSitUnderTheCrosshairAtTheHipTheGunSitsLowRight) {
    constexpr int kWidth = MissionFrames::kWidth, kHeight = MissionFrames::kHeight;
    for (int mission : {2, 1}) {
        SCOPED_TRACE("mission " + std::to_string(mission));
        MissionFrames w;
        w.StartMission(mission);
        w.StepSeconds(1.0);
        shooter::PlayerController& player = w.Player();
        engine::Camera* view = player.weaponView.Get();
        ASSERT_NE(view, nullptr);
        auto see = [&](const std::string& name) {
            const Image withGun = w.Draw(name);
            view->SetEnabled(false);
            const Image without = w.Draw(name + "-no-gun");
            view->SetEnabled(true);
            return FindGun(withGun, without);
        };
        const GunOnScreen hip = see("hip-m" + std::to_string(mission));
        ASSERT_GT(hip.pixels, 20000) << "the gun is not in view";
        EXPECT_GT(hip.centreX, kWidth * 0.6);
        EXPECT_GT(hip.centreY, kHeight * 0.6);
        EXPECT_GT(hip.topRow, kHeight * 0.55) << "at the hip the sights stand near the crosshair";

        player.zoomed = true;
        w.StepSeconds(0.5);
        EXPECT_TRUE(player.crosshairShown());
        const GunOnScreen aimed = see("aimed-m" + std::to_string(mission));
        std::printf(
            "[ aim ] mission %d: hip centre (%.0f, %.0f) top row %d; aimed centre "
            "(%.0f, %.0f), top at column %d row %d\n",
            mission, hip.centreX, hip.centreY, hip.topRow, aimed.centreX, aimed.centreY,
            aimed.topColumn, aimed.topRow);
        ASSERT_GT(aimed.pixels, 20000) << "the gun went out of view";
        EXPECT_NEAR(aimed.topColumn, kWidth / 2, 12) << "the sights are off the middle column";
        EXPECT_GT(aimed.topRow, kHeight / 2 + 2) << "the sights cover the crosshair";
        EXPECT_LT(aimed.topRow, kHeight / 2 + 40) << "the sights are not up to the eye";
        EXPECT_NEAR(aimed.centreX, kWidth / 2, kWidth * 0.08) << "the gun is off centre";

        player.zoomed = false;
        w.StepSeconds(0.5);
        const GunOnScreen back = see("back-m" + std::to_string(mission));
        EXPECT_NEAR(back.centreX, hip.centreX, 2.0);
        EXPECT_NEAR(back.centreY, hip.centreY, 2.0);
    }
}

// A reload tilts the gun to work it and lowers it a little, in sight all the way: the player
// never watches the bottom of the screen while the rifle or the sniper rifle is reloaded. At
// every step of the reload at least two fifths as much of the gun shows as when it stands ready
// (a reload that dropped it away left a fifth).
TEST(HeldGunFrames, AReloadTiltsTheGunInSightInsteadOfDroppingItOffTheScreen) {
    for (bool sniper : {false, true}) {
        SCOPED_TRACE(sniper ? "sniper rifle" : "rifle");
        MissionFrames w;
        w.StartMission(2);
        w.StepSeconds(2.5);  // past the start, when no reload is taken
        shooter::PlayerController& player = w.Player();
        shooter::WeaponManager& manager = *player.weaponManager;
        if (sniper) {
            for (int i = 0; i < int(manager.weaponOrder.size()); ++i)
                if (manager.weaponOrder[i].carried && i != manager.currentWeapon &&
                    i != manager.grenadeWeapon) {
                    ASSERT_TRUE(manager.SelectWeapon(i));
                    break;
                }
            w.StepSeconds(1.5);
        }
        auto* gun = manager.CurrentWeaponObject()->GetComponent<weapons::WeaponBehavior>();
        ASSERT_NE(gun, nullptr);
        engine::Camera* view = player.weaponView.Get();
        auto see = [&](const std::string& name) {
            const Image withGun = w.Draw(name);
            view->SetEnabled(false);
            const Image without = w.Draw(name + "-no-gun");
            view->SetEnabled(true);
            return FindGun(withGun, without).pixels;
        };
        const std::string name = gun->gameObject().name();
        const int ready = see("reload-" + name + "-ready");
        ASSERT_GT(ready, 20000);
        gun->bulletsLeft = 0;
        touch::Controls::Of(w)->SetButtonHeld(touch::control::kReload, 7, true);
        w.StepFrames(1);
        touch::Controls::Of(w)->SetButtonHeld(touch::control::kReload, 7, false);
        ASSERT_TRUE(gun->reloading());
        int least = ready, step = 0;
        while (gun->reloading()) {
            w.StepSeconds(gun->tuning.reloadTime / 8.0);
            least = std::min(least, see("reload-" + name + "-" + std::to_string(++step)));
        }
        std::printf("[ reload ] %s: %d px of gun ready, at least %d during the reload\n",
                    name.c_str(), ready, least);
        EXPECT_GE(least * 5, ready * 2);
    }
}

}  // namespace
