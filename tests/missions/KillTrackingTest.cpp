// Kills reach the controller only through the enemies' death handling: each counted 1.5 s
// after the death.

#include "MissionWorld.h"
#include "enemies/CharacterDamage.h"
#include "platform/engine/ui/Label.h"
#include "platform/shooter/EnemyAI.h"

namespace missions_test {
namespace {

std::vector<enemies::CharacterDamage*> Enemies(MissionWorld& w) {
    return w.FindObjectsOfType<enemies::CharacterDamage>();
}

// One hit of the enemy's own hit points plus 1000 outweighs what he has left in any mission. It
// goes in through ApplyDamage, so the count under test comes from the death itself and is never
// set by the test.
void Kill(enemies::CharacterDamage& enemy) {
    shooter::DamageInfo hit;
    hit.amount = enemy.hitPoints + 1000.0f;
    hit.fromPlayer = true;
    enemy.ApplyDamage(hit);
}

TEST(KillTracking, TheMissionsEnemiesStandAtTheirPostsWithTheMissionsHitPoints) {
    for (int n : {1, 12, 30}) {
        SCOPED_TRACE("mission " + std::to_string(n));
        MissionWorld w;
        w.StartMission(n);
        w.StepFrames(1);
        const auto enemies = Enemies(w);
        // The expected numbers come from the shipped mission data, so retuning a mission needs no
        // change here.
        EXPECT_EQ(static_cast<int>(enemies.size()),
                  static_cast<int>(ShippedContent().missions().Find(n)->enemies.size()));
        for (enemies::CharacterDamage* enemy : enemies)
            EXPECT_FLOAT_EQ(enemy->hitPoints, ShippedContent().missions().Find(n)->enemyHitPoints);
    }
}

TEST(KillTracking, EachDeathCountsOneAfterASecondAndAHalf) {
    MissionWorld w;
    w.StartMission(2);
    w.StepFrames(1);
    auto enemies = Enemies(w);
    // Stops the test before enemies[1] is indexed; the "/ 2" texts below also rest on this count.
    ASSERT_EQ(enemies.size(), 2u);
    missions::GameController& gc = w.Controller();

    Kill(*enemies[0]);
    // 1.4 s and then 0.2 s more bracket the delay: at 1.4 s nothing may have counted, at 1.6 s the
    // kill must have.
    w.StepSeconds(1.4);
    EXPECT_EQ(w.Store().GetInt(key::kEnemyKilled), 0);
    EXPECT_EQ(gc.numberEnemies->text, "0 / 2");
    w.StepSeconds(0.2);
    EXPECT_EQ(w.Store().GetInt(key::kEnemyKilled), 1);
    EXPECT_EQ(gc.numberEnemies->text, "1 / 2");
    EXPECT_TRUE(w.Shown("FinalSniper2"));
    // The marker hangs over the one left.
    w.StepFrames(1);
    ASSERT_TRUE(w.Shown("FinalShotMarker2"));
    const engine::Vec3 over =
        w.Find("FinalShotMarker2")->transform().position() - enemies[1]->transform().position();
    EXPECT_NEAR(over.y, ShippedContent().missions().Find(2)->finalShot.markerHeight, 0.01f);
    // This is the squared sideways distance, so 0.01 allows the marker to stand 0.1 off the
    // enemy's axis.
    EXPECT_NEAR(over.x * over.x + over.z * over.z, 0.0f, 0.01f);

    Kill(*enemies[1]);
    Kill(*enemies[1]);  // a dead enemy is not counted twice
    w.StepSeconds(1.6);
    EXPECT_EQ(w.Store().GetInt(key::kEnemyKilled), 2);
    EXPECT_EQ(gc.numberEnemies->text, "2 / 2");
    EXPECT_FALSE(gc.once);
    // About 4.2 s have passed since the last death: 1.6 s for the count, then 2.6 s for the win
    // panel.
    w.StepSeconds(2.6);
    EXPECT_TRUE(w.Shown("winPanel"));
    EXPECT_FALSE(w.Shown("FinalShotMarker2"));
}

TEST(KillTracking, TwoDeathsInOneFrameArriveTogether) {
    MissionWorld w;
    w.StartMission(4);
    w.StepFrames(1);
    auto enemies = Enemies(w);
    ASSERT_EQ(enemies.size(), 3u);
    Kill(*enemies[0]);
    w.StepSeconds(1.6);
    // No frame is stepped between these two kills, so both delays run out together; "3 / 3" shows
    // that neither count swallowed the other.
    Kill(*enemies[1]);
    Kill(*enemies[2]);
    w.StepSeconds(1.6);
    EXPECT_EQ(w.Controller().numberEnemies->text, "3 / 3");
    EXPECT_FALSE(w.Controller().once);
}

TEST(KillTracking, ALossPutsEveryEnemyAway) {
    MissionWorld w;
    w.StartMission(12);
    w.StepFrames(1);
    // Without enemies here first, the empty list at the end would prove nothing.
    ASSERT_FALSE(w.FindObjectsOfType<shooter::EnemyAI>().empty());
    w.Player().ApplyDamage(1e6f);
    w.StepSeconds(2.1);
    EXPECT_TRUE(w.FindObjectsOfType<shooter::EnemyAI>().empty());
}

}  // namespace
}  // namespace missions_test
