/*
 * Hits a built player and checks the HUD's answer: marks for the side a shot came from, a flash at
 * the edges, how both fade, and what hides them. The helpers build the player, make a hit with a
 * position behind it, and ask the scene whether a HUD object is active. DamageFeedback's own
 * values may be read straight after a hit, but the tests step the world before looking at the HUD
 * objects.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ShooterTestScene.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Image.h"
#include "platform/shooter/DamageFeedback.h"
#include "platform/shooter/DamageInfo.h"
#include "platform/shooter/PlayerBuilder.h"
#include "platform/shooter/PlayerController.h"

namespace {

using engine::Vec3;
using shooter::DamageFeedback;
using shooter::DamageInfo;
using shooter::PlayerController;

// Plain pointers into the world given to BuildPlayer, to be used only while that world lives.
struct Hurt {
    PlayerController* player = nullptr;
    DamageFeedback* feedback = nullptr;
};

Hurt BuildPlayer(shooter_test::ShooterWorld& world, float yaw) {
    shooter::PlayerSpec spec;
    spec.yaw = yaw;
    engine::GameObject* root = shooter::BuildPlayer(world, spec);
    world.StepFrames(5);
    auto* player = root->GetComponent<PlayerController>();
    return {player, player->damageFeedback.Get()};
}

// The offset runs from player to attacker along the world's axes, whatever way the player faces.
// The direction is the shot's way back and keeps the offset's length: {25, 0, 0} gives {-25, 0,
// 0}, not a unit vector.
DamageInfo ShotFrom(const PlayerController& player, Vec3 offset, float amount) {
    DamageInfo info;
    info.amount = amount;
    info.attackerPosition = player.transform().position() + offset;
    info.attacker = &player.transform();  // any shooter will do: its position is what counts
    info.direction = -offset;
    return info;
}

// A name that is not found counts as not showing, the same as an object switched off itself or
// through a parent.
bool Showing(shooter_test::ShooterWorld& world, const char* name) {
    engine::GameObject* go = world.Find(std::string("FPS Player HUD/") + name);
    return go != nullptr && go->activeInHierarchy();
}

TEST(DamageFeedback, TheMarkPointsWhereTheShotCameFromAsTheViewSeesIt) {
    struct Case {
        const char* what;
        float yaw;
        Vec3 offset;
        float degrees;  // clockwise from straight ahead
    };
    // The expected angle is the attacker's bearing less the player's yaw. At yaw 90 the player
    // faces +X, so an attacker at +X is at 90 - 90 = 0 and one at +Z is at 0 - 90 = -90. Height
    // differences do not count.
    const Case cases[] = {
        {"ahead", 0.0f, {0.0f, 1.0f, 30.0f}, 0.0f},
        {"to the right", 0.0f, {25.0f, 0.0f, 0.0f}, 90.0f},
        {"to the left", 0.0f, {-25.0f, 4.0f, 0.0f}, -90.0f},
        {"behind", 0.0f, {0.0f, 0.0f, -20.0f}, 180.0f},
        {"ahead of a player turned right", 90.0f, {25.0f, 0.0f, 0.0f}, 0.0f},
        {"left of a player turned right", 90.0f, {0.0f, 0.0f, 25.0f}, -90.0f},
        {"front right", 0.0f, {10.0f, 0.0f, 10.0f}, 45.0f},
    };
    // A fresh world for each row keeps the hit in mark 0; a second hit while that mark still shows
    // would take mark 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shooter_test::ShooterWorld world;
        Hurt h = BuildPlayer(world, c.yaw);
        ASSERT_NE(h.feedback, nullptr);
        h.player->ApplyDamage(ShotFrom(*h.player, c.offset, 10.0f));
        world.StepFrames(1);
        ASSERT_TRUE(h.feedback->markShown(0));
        float seen = h.feedback->markDegrees(0);
        // The remainder brings the difference into -180 to 180, so the same direction written two
        // ways agrees: -180 seen against 180 expected is -360, which becomes 0.
        float off = std::remainder(seen - c.degrees, 360.0f);
        EXPECT_NEAR(off, 0.0f, 1.0f) << "seen at " << seen;
        EXPECT_TRUE(Showing(world, "HitDirection0"));
        EXPECT_TRUE(Showing(world, "DamageVignette"));
        // The art's turn is anticlockwise.
        auto* mark = world.Find("FPS Player HUD/HitDirection0");
        // Opposite senses of turn make the two angles cancel: a mark at 90 clockwise has a z of
        // 270, and 270 + 90 wraps to 0.
        EXPECT_NEAR(std::remainder(mark->transform().localEulerAngles().z + c.degrees, 360.0f),
                    0.0f, 1.0f);
    }
}

TEST(DamageFeedback, ABiggerHitFlashesStrongerAndBothFadeInRealTime) {
    shooter_test::ShooterWorld world;
    Hurt h = BuildPlayer(world, 0.0f);
    // With this much health the hits of 10 and 300 leave the player well above low health, whose
    // lasting edge would spoil the zero expected after the first flash.
    h.player->maximumHitPoints = h.player->hitPoints = 1000.0f;
    h.player->ApplyDamage(ShotFrom(*h.player, {20.0f, 0.0f, 0.0f}, 10.0f));
    const float small = h.feedback->vignetteStrength();
    world.StepSeconds(0.6);
    EXPECT_EQ(h.feedback->vignetteStrength(), 0.0f);
    EXPECT_FALSE(Showing(world, "DamageVignette"));
    EXPECT_TRUE(h.feedback->markShown(0)) << "the mark outlasts the flash";
    h.player->ApplyDamage(ShotFrom(*h.player, {-20.0f, 0.0f, 0.0f}, 300.0f));
    const float big = h.feedback->vignetteStrength();
    EXPECT_GT(small, 0.0f);
    EXPECT_GT(big, small + 0.2f);
    EXPECT_TRUE(h.feedback->markShown(1)) << "a second shot gets a mark of its own";
    // The first mark is now 1.1 seconds old and the second 0.5, so only the second may remain.
    world.StepSeconds(0.5);
    EXPECT_FALSE(h.feedback->markShown(0));
    EXPECT_FALSE(Showing(world, "HitDirection0"));
    EXPECT_TRUE(h.feedback->markShown(1));
    // Slow motion or not, the fade counts real seconds.
    world.time().SetTimeScale(0.1f);
    // This brings the second mark to 1.1 real seconds. Counted in slowed time it would be only 0.5
    // + 0.06 = 0.56 old, an age at which the first mark was still up.
    world.StepSeconds(0.6);
    EXPECT_FALSE(h.feedback->markShown(1));
    EXPECT_FALSE(Showing(world, "HitDirection1"));
    EXPECT_FALSE(Showing(world, "DamageVignette"));
}

TEST(DamageFeedback, LowHealthKeepsAFaintEdgeAndAPauseOrDeathHidesAll) {
    shooter_test::ShooterWorld world;
    Hurt h = BuildPlayer(world, 0.0f);
    h.player->ApplyDamage(75.0f);  // no side: the edges flash, no mark
    EXPECT_FALSE(h.feedback->markShown(0));
    // The wait lets the hit's own flash die away, so what remains at the edges comes from low
    // health alone.
    world.StepSeconds(1.0);
    EXPECT_GT(h.feedback->vignetteStrength(), 0.0f);
    EXPECT_TRUE(Showing(world, "DamageVignette"));
    const float faint =
        world.Find("FPS Player HUD/DamageVignette")->GetComponent<engine::Image>()->color.a;
    EXPECT_GT(faint, 0.05f);
    EXPECT_LT(faint, 0.35f);

    // A light hit puts up a fresh mark, so that the pause has both a mark and the edge to hide.
    h.player->ApplyDamage(ShotFrom(*h.player, {0.0f, 0.0f, 20.0f}, 1.0f));
    world.time().SetTimeScale(0.0f);
    world.StepFrames(1);
    EXPECT_FALSE(Showing(world, "DamageVignette"));
    EXPECT_FALSE(Showing(world, "HitDirection0"));
    world.time().SetTimeScale(1.0f);
    world.StepFrames(1);
    // The pause only hides the mark; it returns with the running clock, without a new hit.
    EXPECT_TRUE(Showing(world, "HitDirection0"));
    // Another camera takes the view (the bullet's): the marks are not over its picture.
    world.Find("FPS Camera")->GetComponent<engine::Camera>()->SetEnabled(false);
    world.StepFrames(1);
    EXPECT_FALSE(Showing(world, "HitDirection0"));
    EXPECT_FALSE(Showing(world, "DamageVignette"));
    // The view is given back first, or the checks after the death would pass merely because the
    // camera was off.
    world.Find("FPS Camera")->GetComponent<engine::Camera>()->SetEnabled(true);

    h.player->ApplyDamage(100.0f);
    world.StepFrames(1);
    EXPECT_FALSE(Showing(world, "DamageVignette")) << "the death's fade takes over";
    EXPECT_FALSE(Showing(world, "HitDirection0"));
}

}  // namespace
