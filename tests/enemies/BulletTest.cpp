#include <gtest/gtest.h>

#include "EnemyWorld.h"
#include "enemies/Bullet.h"
#include "platform/engine/World.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/SoldierAnimator.h"
#include "platform/shooter/SoldierModel.h"

namespace enemies_test {
namespace {

using enemies::Bullet;
using enemies::CharacterDamage;
using engine::Vec3;

// The final shot as the weapon launches it: one enemy is left, the struck part is handed over,
// a head shot is noted in the store, and the bullet starts 60 units in front of him.
struct FinalShot {
    EnemyWorld w;
    CharacterDamage* last = nullptr;
    float far = 0.0f;
    Bullet* bullet = nullptr;

    // Seen, the soldiers are posed as a player sees them.
    explicit FinalShot(std::string_view part, float distance = 60.0f, bool seen = false) {
        if (seen) engine::RenderSystem::Of(w).AddViewer();
        auto enemies = w.Enemies();
        enemies[0]->ApplyDamage(1.0e4f, Vec3{0, 0, 1}, Vec3{0}, nullptr, false, false);
        w.StepSeconds(1.6);
        last = enemies[1];
        far = engine::Camera::main(w)->farClipPlane;
        engine::GameObject& struck = last->transform().Find(part)->gameObject();
        bool head = part == "NeckHead";
        auto store = w.Store();
        if (head) {
            store.SetInt(key::kLastBulletHeadShot, 1);
            store.SetInt(key::kHeadShots, store.GetInt(key::kHeadShots) + 1);
        }
        Vec3 from = struck.transform().position() + last->transform().forward() * distance;
        engine::GameObject* object = w.Instantiate("Bullet/Bullet", from);
        object->SetName("Bullet");
        bullet = object->GetComponent<Bullet>();
        bullet->Launch(struck, head ? &struck : nullptr);
        store.SetInt(key::kFinalBulletFired, 1);
    }
};

TEST(Bullet, TheFinalHeadShotFliesSlowlyStrikesKillsAndHandsTheViewBack) {
    FinalShot shot("NeckHead");
    EnemyWorld& w = shot.w;
    EXPECT_FLOAT_EQ(w.time().timeScale(), 0.25f);
    EXPECT_FALSE(engine::Camera::main(w)->drawsObjects());
    engine::Camera* weaponView = w.FindWithTag("weaponCam")->GetComponent<engine::Camera>();
    EXPECT_FALSE(weaponView->enabled()) << "the weapon in hand is not seen in the cinematic";
    EXPECT_FALSE(shot.last->BehaviourComponent->indicationArrow->activeSelf());
    w.StepSeconds(0.5);
    EXPECT_FALSE(w.Controller().InGameUI->activeInHierarchy());  // no second shot
    EXPECT_TRUE(shot.bullet->once);  // 60 units take about a second of real time
    w.StepSeconds(1.0);
    ASSERT_FALSE(shot.bullet->once);
    EXPECT_TRUE(shot.last->ragdollActive);
    EXPECT_TRUE(shot.last->BehaviourComponent->headShotMarker->activeSelf());
    // The body falls in slow motion, then time runs normally again.
    EXPECT_LT(w.time().timeScale(), 1.0f);
    w.StepSeconds(Bullet::kFallSeconds / Bullet::kFallTimeScale + 0.1);
    EXPECT_FLOAT_EQ(w.time().timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(w.time().fixedDeltaTime(), 0.02f) << "the physics step is back too";
    w.StepSeconds(2.2);
    EXPECT_EQ(w.Find("Bullet"), nullptr);
    EXPECT_FLOAT_EQ(engine::Camera::main(w)->farClipPlane, shot.far);
    EXPECT_TRUE(weaponView->enabled());
    EXPECT_EQ(w.Store().GetInt(key::kEnemyKilled), 2);
    EXPECT_EQ(w.Store().GetInt(key::kHeadShots), 1);
    w.StepSeconds(3.0);
    EXPECT_TRUE(w.Shown("winPanel"));
}

TEST(Bullet, ABodyShotGivesTheCinematicWithoutTheHeadShot) {
    FinalShot shot("Chest");
    EnemyWorld& w = shot.w;
    w.StepSeconds(2.0);
    EXPECT_FALSE(shot.bullet->once);
    EXPECT_FALSE(shot.last->BehaviourComponent->headShotMarker->activeSelf());
    w.StepSeconds(2.5);
    EXPECT_EQ(w.Store().GetInt(key::kEnemyKilled), 2);
    EXPECT_EQ(w.Store().GetInt(key::kHeadShots), 0);
}

// The body the final bullet drops falls in one piece: from the strike on, every visible piece of
// him stays where it is on the body part that carries it, whichever part the bullet struck.
TEST(Bullet, TheBodyItDropsFallsWithEveryPieceOnItsPart) {
    using shooter::SoldierModel;
    for (const char* part : {"Chest", "NeckHead", "LeftLeg"}) {
        SCOPED_TRACE(part);
        FinalShot shot(part, 60.0f, true);
        EnemyWorld& w = shot.w;
        auto* animator = shot.last->GetComponent<shooter::SoldierAnimator>();
        ASSERT_NE(animator, nullptr);
        w.StepSeconds(0.2);
        while (shot.bullet->once && w.time().time() < 20.0)
            w.StepFrames(1);
        ASSERT_FALSE(shot.bullet->once) << "the bullet never struck";
        w.StepFrames(2);
        EXPECT_TRUE(animator->slack());
        struct Held {
            engine::Transform* piece;
            engine::Transform* part;
            Vec3 onPart;
        };
        std::vector<Held> held;
        for (int i = 0; i < SoldierModel::kPieces; ++i) {
            const auto piece = static_cast<SoldierModel::Piece>(i);
            engine::Transform& p = animator->piece(piece)->transform();
            engine::Transform* carrier = shot.last->transform().Find(SoldierModel::PartOf(piece));
            ASSERT_NE(carrier, nullptr);
            held.push_back({&p, carrier, carrier->InverseTransformPoint(p.position())});
        }
        const float chestBefore = shot.last->transform().Find("Chest")->position().y;
        w.StepSeconds(Bullet::kFallSeconds / Bullet::kFallTimeScale + 3.0);
        EXPECT_LT(shot.last->transform().Find("Chest")->position().y, chestBefore - 0.3f)
            << "he did not fall";
        for (const Held& h : held)
            EXPECT_LT(glm::distance(h.part->InverseTransformPoint(h.piece->position()), h.onPart),
                      1e-3f)
                << h.part->gameObject().name() << " lost a piece";
    }
}

// However short the shot, the flight lasts most of a second of real time: a few metres at the
// long shot's pace would be over in a couple of frames.
TEST(Bullet, AShortShotFliesSlowerSoThatTheFlightIsSeen) {
    for (float distance : {4.0f, 12.0f, 30.0f, 60.0f}) {
        SCOPED_TRACE(distance);
        FinalShot shot("Chest", distance);
        EnemyWorld& w = shot.w;
        EXPECT_LE(w.time().timeScale(), 0.25f);
        double flight = 0.0;
        while (shot.bullet->once && flight < 10.0) {
            w.StepFrames(1);
            flight += w.frameTime();
        }
        EXPECT_FALSE(shot.bullet->once);
        EXPECT_GE(flight, Bullet::kLeastFlight - 0.05) << "seconds of real time in flight";
        EXPECT_LE(flight, 2.0);
    }
}

}  // namespace
}  // namespace enemies_test
