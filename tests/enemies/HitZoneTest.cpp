/*
 * Hits single body parts of a mission's enemies and checks the health lost, the head-shot count
 * and the marker that announces a head-shot kill. The scene tests build an EnemyWorld, take its
 * first enemy and send damage to the HitZone on a named part; the outcome is then read from the
 * enemy's hitPoints, the progress store or the log. A fresh world per table row keeps one row's
 * damage out of the next. The last test needs no scene and checks the part table, from unreadable
 * text and from the shipped file.
 */
#include <gtest/gtest.h>

#include "EnemyWorld.h"
#include "data/HitZoneTable.h"
#include "enemies/HeadShotTextControl.h"
#include "platform/engine/World.h"
#include "platform/engine/render/Camera.h"
#include "platform/shooter/EnemyAI.h"

namespace enemies_test {
namespace {

using enemies::CharacterDamage;
using enemies::HitZone;
using engine::Vec3;

// The shot starts on the enemy's forward axis and flies back along it, so it comes from the front
// at the given distance. The attacker passed on is the player's transform even when isPlayer is
// false, so only the flag tells the two cases apart.
void Shoot(EnemyWorld& w, CharacterDamage& e, std::string_view part, float damage,
           float distance = 20.0f, bool isPlayer = true, bool explosion = false) {
    HitZone* zone = EnemyWorld::Zone(e, part);
    // A failed ASSERT leaves this helper only: the calling test goes on with no damage dealt.
    ASSERT_NE(zone, nullptr) << part;
    Vec3 from = e.transform().position() + e.transform().forward() * distance;
    zone->ApplyDamage(damage, -e.transform().forward(), from, w.Attacker(), isPlayer, explosion);
}

// The shipped rifle's hit (M4, 120) at mission 12's health: the head kills, the chest takes
// its plain damage, the limbs less.
TEST(HitZone, TheShippedMultipliersMakeTheHeadKillAndTheLimbsTakeLess) {
    const struct {
        const char* part;
        bool kills;
    } rows[] = {{"NeckHead", true}, {"Chest", false}, {"LeftArm", false}, {"RightLeg", false}};
    // Filled by the Chest row and read by the limb rows, so Chest has to stand before them in the
    // table. Otherwise a limb's loss would be compared with 0 and fail.
    float chestLoss = 0.0f;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.part);
        EnemyWorld w(12);
        CharacterDamage& e = *w.Enemies()[0];
        float before = e.hitPoints;
        Shoot(w, e, row.part, 120.0f);
        EXPECT_EQ(e.hitPoints <= 0.0f, row.kills);
        float loss = before - e.hitPoints;
        if (std::string_view(row.part) == "Chest") {
            EXPECT_FLOAT_EQ(loss, 120.0f);
            chestLoss = loss;
        } else if (!row.kills) {
            EXPECT_LT(loss, chestLoss);
        }
    }
}

TEST(HitZone, AHeadShotKillIsAnnouncedAndCountedOnce) {
    EnemyWorld w;
    CharacterDamage& e = *w.Enemies()[0];
    e.sloMoDeathChance = 0.0f;  // game time runs as real time here
    EnemyWorld::Zone(e, "NeckHead")->sloMoChance = 0.0f;
    engine::GameObject* marker = e.BehaviourComponent->headShotMarker.Get();
    engine::GameObject* arrow = e.BehaviourComponent->indicationArrow.Get();
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_TRUE(arrow->activeSelf());

    Shoot(w, e, "NeckHead", 1.0f);  // a head shot that does not kill: no feedback
    EXPECT_EQ(w.Store().GetInt(key::kHeadShots), 0);
    EXPECT_FALSE(marker->activeSelf());
    Shoot(w, e, "NeckHead", 1000.0f);
    EXPECT_EQ(w.Store().GetInt(key::kHeadShots), 1);
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_EQ(marker->transform().parent(), nullptr);  // it stays where he fell
    // It stands out from his body towards the eye, and still faces it.
    const Vec3 shownAt = marker->transform().position();
    // The marker moves only after it is shown, so its first position is taken before this frame
    // and compared with the one after it.
    w.StepFrames(1);
    const Vec3 eye = engine::Camera::main(w)->transform().position();
    const Vec3 at = marker->transform().position();
    EXPECT_NEAR(glm::distance(at, shownAt), enemies::HeadShotTextControl::kTowardEye, 1e-3f);
    // The way moved and the drop in distance to the eye are both kTowardEye, which is possible
    // only when the marker moved straight at the eye. A sideways step would shorten the distance
    // by less.
    EXPECT_NEAR(glm::distance(shownAt, eye) - glm::distance(at, eye),
                enemies::HeadShotTextControl::kTowardEye, 1e-3f);
    // The marker's forward axis points away from the eye. A dot product above 0.999 allows a tilt
    // of about 2.5 degrees.
    EXPECT_GT(glm::dot(marker->transform().forward(), glm::normalize(at - eye)), 0.999f);
    // A further deadly hit on the head of an enemy already dead must leave the count at 1.
    Shoot(w, e, "NeckHead", 1000.0f);
    EXPECT_EQ(w.Store().GetInt(key::kHeadShots), 1);
    // The two waits bracket the marker's life: it is still there after about 0.9 seconds and gone
    // after about 1.1.
    w.StepSeconds(0.9);
    EXPECT_NE(w.Find("HeadShotMarker"), nullptr);
    w.StepSeconds(0.2);
    EXPECT_EQ(w.Find("HeadShotMarker"), nullptr);
}

TEST(HitZone, NoHeadShotFromAfarByABlastByAnEnemyOrOnAnotherPart) {
    const struct {
        const char* name;
        const char* part;
        float distance;
        bool isPlayer, explosion;
    } rows[] = {
        {"from 1000 units", "NeckHead", 1000.0f, true, false},
        {"a blast", "NeckHead", 20.0f, true, true},
        {"an enemy's shot", "NeckHead", 20.0f, false, false},
        {"the chest", "Chest", 20.0f, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EnemyWorld w;
        CharacterDamage& e = *w.Enemies()[0];
        // The damage is large enough to kill in each row, so a missing head shot comes from the
        // row's condition and not from a surviving enemy.
        Shoot(w, e, row.part, 1.0e4f, row.distance, row.isPlayer, row.explosion);
        EXPECT_LE(e.hitPoints, 0.0f);
        EXPECT_EQ(w.Store().GetInt(key::kHeadShots), 0);
        EXPECT_FALSE(e.BehaviourComponent->headShotMarker->activeSelf());
    }
}

TEST(HitZone, AZoneWithoutItsEnemySaysSo) {
    EnemyWorld w;
    CharacterDamage& e = *w.Enemies()[0];
    HitZone* zone = EnemyWorld::Zone(e, "Chest");
    zone->enemy = nullptr;
    zone->ApplyDamage(10.0f, Vec3{0, 0, 1}, Vec3{0}, nullptr, true, false);
    EXPECT_TRUE(w.Logged("no link to its enemy"));
}

TEST(HitZoneTable, ABrokenFileFallsBackToTheBuiltInParts) {
    // Text that is not JSON still gives a usable table: the problem is reported beside the
    // built-in parts, and NeckHead keeps its head-shot flag.
    data::HitZoneTable broken = data::HitZoneTable::Parse("{ not json", "hitzones.json");
    EXPECT_FALSE(broken.problems().empty());
    ASSERT_NE(broken.Find("NeckHead"), nullptr);
    EXPECT_TRUE(broken.Find("NeckHead")->headShot);
    data::HitZoneTable shipped = data::HitZoneTable::Load(FS_DATA_DIR "/hitzones.json");
    EXPECT_TRUE(shipped.problems().empty());
    EXPECT_EQ(shipped.zones().size(), 7u);
}

}  // namespace
}  // namespace enemies_test
