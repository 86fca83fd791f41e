// Being shot as the player sees it: the screen's edges flash red, a red arc on the ring round
// the crosshair points to the shooter's side, and both are gone again a little later; a pause
// hides them.

#include <algorithm>

#include "MissionFrames.h"
#include "platform/shooter/DamageFeedback.h"
#include "platform/shooter/DamageInfo.h"
#include "platform/shooter/EnemyAttack.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using frames_test::MissionFrames;
namespace key = progress::key;

// How much redder than grey a pixel is.
float Redness(Vec4 c) {
    return c.r - (c.g + c.b) * 0.5f;
}

TEST(DamageFrames, AShotFromTheRightFlashesTheEdgesAndMarksTheRightOfTheRing) {
    MissionFrames w;
    w.Store().SetInt(key::kEnergy, 50);
    w.StartMission(2);
    w.StepSeconds(1.0);
    // The enemies hold their fire: the only shot marked is this test's.
    for (shooter::EnemyAttack* attack : w.FindObjectsOfType<shooter::EnemyAttack>())
        attack->SetEnabled(false);
    shooter::PlayerController& player = w.Player();
    const float before = player.hitPoints;

    const Vec2 centre{MissionFrames::kWidth * 0.5f, MissionFrames::kHeight * 0.5f};
    const Vec2 rightOfRing = centre + Vec2{134.0f, 0.0f};
    const Vec2 leftOfRing = centre - Vec2{134.0f, 0.0f};
    const Vec2 topOfRing = centre - Vec2{0.0f, 134.0f};
    const Vec2 edges[] = {{3.0f, 360.0f}, {1276.0f, 360.0f}, {640.0f, 3.0f}, {640.0f, 716.0f}};
    const desktop::Image calm = w.Draw("damage-before");

    engine::Transform& eyes = w.Find("FPS Camera")->transform();
    Vec3 right = eyes.right();
    right.y = 0.0f;
    shooter::DamageInfo shot;
    shot.amount = player.maximumHitPoints * 0.2f;
    shot.attacker = &eyes;  // whose it is matters not; where it came from does
    shot.attackerPosition = eyes.position() + glm::normalize(right) * 40.0f;
    shot.direction = -glm::normalize(right);
    player.ApplyDamage(shot);
    w.StepFrames(1);
    ASSERT_LT(player.hitPoints, before);
    const desktop::Image hit = w.Draw("damage-hit");
    for (Vec2 edge : edges) {
        SCOPED_TRACE(testing::Message() << "edge " << edge.x << "," << edge.y);
        EXPECT_GT(Redness(MissionFrames::At(hit, edge)),
                  Redness(MissionFrames::At(calm, edge)) + 0.25f);
    }
    EXPECT_GT(Redness(MissionFrames::At(hit, rightOfRing)), 0.45f) << "no mark on the right";
    for (Vec2 other : {leftOfRing, topOfRing})
        EXPECT_LT(Redness(MissionFrames::At(hit, other)),
                  Redness(MissionFrames::At(calm, other)) + 0.1f)
            << "a mark where no shot came from";

    // Paused, the pause panel has the screen to itself.
    w.Press("OnPause");
    const desktop::Image paused = w.Draw("damage-paused");
    EXPECT_FALSE(w.Shown("FPS Player HUD/DamageVignette"));
    EXPECT_FALSE(w.Shown("FPS Player HUD/HitDirection0"));
    for (Vec2 edge : edges)
        EXPECT_LT(Redness(MissionFrames::At(paused, edge)),
                  std::max(Redness(MissionFrames::At(calm, edge)), 0.0f) + 0.05f)
            << "red under the pause";
    w.Press("OnPauseResume");

    w.StepSeconds(1.2);
    const desktop::Image later = w.Draw("damage-after");
    for (Vec2 edge : edges)
        EXPECT_LT(Redness(MissionFrames::At(later, edge)),
                  Redness(MissionFrames::At(calm, edge)) + 0.06f);
    EXPECT_LT(Redness(MissionFrames::At(later, rightOfRing)),
              Redness(MissionFrames::At(calm, rightOfRing)) + 0.1f);
}

// The damage shade is a full-screen picture: painted on the first hit it stalled that frame.
// It is painted with the rest of the mission's icons when the mission loads, off the game
// thread, so the first hit paints nothing.
TEST(DamageFrames, TheFirstHitPaintsNoPicture) {
    missions_test::MissionWorld w;
    w.ui->SetScreenSize(engine::Vec2{1280.0f, 720.0f});
    w.Store().SetInt(key::kEnergy, 50);
    w.StartMission(2);
    desktop::WorldFrameSource source(w);
    desktop::RenderFrame frame;
    source.Collect(frame, 1280, 720);
    source.FinishWarmingIcons();
    w.StepSeconds(1.0);
    for (shooter::EnemyAttack* attack : w.FindObjectsOfType<shooter::EnemyAttack>())
        attack->SetEnabled(false);
    frame.Clear();
    source.Collect(frame, 1280, 720);
    const int painted = source.iconsPaintedInFrames();

    shooter::PlayerController& player = w.Player();
    shooter::DamageInfo shot;
    shot.amount = player.maximumHitPoints * 0.2f;
    shot.direction = Vec3{-1.0f, 0.0f, 0.0f};
    player.ApplyDamage(shot);
    w.StepFrames(1);
    frame.Clear();
    source.Collect(frame, 1280, 720);
    EXPECT_EQ(source.iconsPaintedInFrames(), painted) << "the hit painted a picture";
    // And the shade is on screen, from the picture painted at the load.
    const auto shade = std::find_if(frame.ui.begin(), frame.ui.end(), [](const desktop::UiItem& u) {
        return u.kind == desktop::UiItem::Kind::Image && u.size.x >= 1279.0f && u.color.a > 0.3f;
    });
    ASSERT_NE(shade, frame.ui.end()) << "no damage shade drawn";
    EXPECT_NE(shade->texture.rgba, nullptr);
}

}  // namespace
