#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>

#include "ShooterTestScene.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/shooter/Effects.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/EnemyAttack.h"
#include "platform/shooter/EnemyBuilder.h"
#include "platform/shooter/EnemyHealth.h"
#include "platform/shooter/MuzzleFlash.h"
#include "platform/shooter/NavAgent.h"
#include "platform/shooter/ObjectPool.h"
#include "platform/shooter/PlayerBuilder.h"
#include "platform/shooter/SoldierAnimator.h"
#include "platform/shooter/SoldierModel.h"

namespace {

using engine::Vec3;
using shooter::SoldierAnimator;
using shooter::SoldierModel;

constexpr const char* kParts[] = {"Hips",     "Chest",   "NeckHead", "LeftArm",
                                  "RightArm", "LeftLeg", "RightLeg"};

shooter::EnemyType Type(const char* name, shooter::Headgear headgear, bool heavy) {
    shooter::EnemyType t;
    t.name = name;
    t.look.headgear = headgear;
    t.look.heavyArmour = heavy;
    t.look.backpack = !heavy;
    t.reactionTime = 0.2f;
    t.fireInterval = 0.5f;
    t.accuracy = 0.0f;  // every shot misses: the player lives through the test
    return t;
}

class SoldierTest : public ::testing::Test {
protected:
    // Poses are what a viewer sees: these worlds are drawn.
    SoldierTest() { engine::RenderSystem::Of(world).AddViewer(); }

    engine::GameObject* Enemy(const shooter::EnemyType& type, float distance = 10.0f,
                              float yaw = 180.0f) {
        shooter::EnemySpec spec;
        spec.type = type;
        spec.position = Vec3{0.0f, 0.0f, distance};
        spec.yaw = yaw;
        return shooter::BuildEnemy(world, spec);
    }
    void Player() { shooter::BuildPlayer(world, shooter::PlayerSpec{}); }
    // The point of the visible gun furthest along its barrel, in the world.
    static Vec3 GunTip(const engine::GameObject& gun) {
        const engine::Mesh& mesh = *gun.GetComponent<engine::MeshRenderer>()->mesh();
        Vec3 tip{0.0f};
        for (const Vec3& p : mesh.positions)
            if (p.z > tip.z) tip = Vec3{0.0f, 0.0f, p.z};
        return gun.transform().TransformPoint(tip);
    }
    shooter_test::ShooterWorld world;
};

TEST_F(SoldierTest, EachTypeIsDressedInPiecesThatCarryNoCollider) {
    const shooter::EnemyType types[] = {Type("rifleman", shooter::Headgear::Helmet, false),
                                        Type("sniper", shooter::Headgear::Boonie, false),
                                        Type("heavy", shooter::Headgear::Helmet, true)};
    std::set<const engine::Mesh*> heads;
    for (const shooter::EnemyType& type : types) {
        SCOPED_TRACE(type.name);
        engine::GameObject* enemy = Enemy(type);
        // The body's colliders and bodies are the seven parts' and the walking capsule's.
        for (engine::Collider* c : enemy->GetComponentsInChildren<engine::Collider>(true)) {
            const std::string at = c->gameObject().name();
            EXPECT_TRUE(&c->gameObject() == enemy ||
                        std::find(std::begin(kParts), std::end(kParts), at) != std::end(kParts))
                << "a collider on " << at;
        }
        EXPECT_EQ(enemy->GetComponentsInChildren<engine::Rigidbody>(true).size(), 7u);
        auto* animator = enemy->GetComponent<SoldierAnimator>();
        ASSERT_NE(animator, nullptr);
        for (int i = 0; i < SoldierModel::kPieces; ++i) {
            const auto piece = static_cast<SoldierModel::Piece>(i);
            engine::GameObject* go = animator->piece(piece);
            ASSERT_NE(go, nullptr) << i;
            EXPECT_TRUE(
                go->transform().IsChildOf(*enemy->transform().Find(SoldierModel::PartOf(piece))))
                << i;
            EXPECT_EQ(go->GetComponentsInChildren<engine::Collider>(true).size(), 0u) << i;
            // Hung at its joint: where the soldier's axes put it.
            EXPECT_LT(
                glm::distance(enemy->transform().InverseTransformPoint(go->transform().position()),
                              SoldierModel::Joint(piece)),
                1e-4f)
                << i;
            // In metres, whatever the size of the part it hangs from.
            EXPECT_NEAR(go->transform().lossyScale().x, 1.0f, 1e-5f) << i;
        }
        heads.insert(animator->piece(SoldierModel::Head)
                         ->GetComponent<engine::MeshRenderer>()
                         ->mesh()
                         .get());
        auto kit = SoldierModel::KitFor(world, type);
        // A phone draws a dozen of them at once.
        EXPECT_LT(kit->triangles(), 3000);
        EXPECT_FALSE(kit->material->GetColor("_RimColor").a == 0.0f);
    }
    EXPECT_EQ(heads.size(), 3u);  // a helmet, a hat, a heavy helmet with goggles
    // A second soldier of a type shares its meshes.
    engine::GameObject* again = Enemy(types[0], 20.0f);
    EXPECT_EQ(again->GetComponent<SoldierAnimator>()
                  ->piece(SoldierModel::Torso)
                  ->GetComponent<engine::MeshRenderer>()
                  ->mesh(),
              SoldierModel::KitFor(world, types[0])->pieces[0][SoldierModel::Torso]);
}

TEST_F(SoldierTest, FarOffHeIsTheSameFigureInFewerTriangles) {
    const shooter::EnemyType types[] = {Type("rifleman", shooter::Headgear::Helmet, false),
                                        Type("sniper", shooter::Headgear::Boonie, false),
                                        Type("heavy", shooter::Headgear::Helmet, true)};
    using Detail = SoldierModel::Detail;
    for (const shooter::EnemyType& type : types) {
        SCOPED_TRACE(type.name);
        auto kit = SoldierModel::KitFor(world, type);
        // Each set is well under the one before.
        EXPECT_LT(kit->triangles(Detail::Far), kit->triangles(Detail::Full) * 4 / 5);
        EXPECT_LT(kit->triangles(Detail::Distant), kit->triangles(Detail::Far) * 7 / 10);
        std::vector<std::shared_ptr<engine::Mesh>> full(kit->pieces[0].begin(),
                                                        kit->pieces[0].end());
        full.push_back(kit->gun[0]);
        for (int d = 1; d < SoldierModel::kDetails; ++d) {
            std::vector<std::shared_ptr<engine::Mesh>> coarse(kit->pieces[d].begin(),
                                                              kit->pieces[d].end());
            coarse.push_back(kit->gun[d]);
            for (size_t i = 0; i < full.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "detail " << d << ", mesh " << i);
                std::string why;
                ASSERT_TRUE(coarse[i]->Validate(&why)) << why;
                // The same outline, within half a pixel where the set is first drawn (a metre
                // spans 40 pixels there for the far set, 15 for the distant one), so that the
                // figure does not change size or shape as he walks off.
                const float halfPixel = 0.5f / SoldierModel::kBelowPixelsPerMetre[d];
                const engine::Bounds& a = full[i]->bounds();
                const engine::Bounds& b = coarse[i]->bounds();
                for (int axis = 0; axis < 3; ++axis) {
                    EXPECT_NEAR(a.center[axis] - a.extents[axis], b.center[axis] - b.extents[axis],
                                halfPixel)
                        << "axis " << axis;
                    EXPECT_NEAR(a.center[axis] + a.extents[axis], b.center[axis] + b.extents[axis],
                                halfPixel)
                        << "axis " << axis;
                }
                // The same colours: every texture coordinate is one the full piece uses, so
                // the coarse piece draws right with the full one's material.
                std::set<std::pair<float, float>> cells;
                for (const engine::Vec2& uv : full[i]->uvs)
                    cells.insert({uv.x, uv.y});
                for (const engine::Vec2& uv : coarse[i]->uvs)
                    ASSERT_EQ(cells.count({uv.x, uv.y}), 1u);
            }
        }
        // Every piece and the gun of a dressed soldier carry both stand-ins, coarser as the
        // pixels per metre fall.
        engine::GameObject* enemy = Enemy(type);
        auto* animator = enemy->GetComponent<SoldierAnimator>();
        std::vector<engine::MeshRenderer*> renderers;
        for (int i = 0; i < SoldierModel::kPieces; ++i)
            renderers.push_back(animator->piece(static_cast<SoldierModel::Piece>(i))
                                    ->GetComponent<engine::MeshRenderer>());
        renderers.push_back(animator->gunModel.Get()->GetComponent<engine::MeshRenderer>());
        for (size_t i = 0; i < renderers.size(); ++i) {
            const engine::MeshRenderer& r = *renderers[i];
            ASSERT_EQ(r.farMeshes().size(), 2u) << i;
            const size_t piece = std::min<size_t>(i, SoldierModel::kPieces);
            const auto& set = [&](int d) {
                return piece < SoldierModel::kPieces ? kit->pieces[d][piece] : kit->gun[d];
            };
            EXPECT_EQ(r.MeshAt(r.MeshIndexAt(60.0f)), set(0)) << i;
            EXPECT_EQ(r.MeshAt(r.MeshIndexAt(30.0f)), set(1)) << i;
            EXPECT_EQ(r.MeshAt(r.MeshIndexAt(8.0f)), set(2)) << i;
        }
    }
}

TEST_F(SoldierTest, HeBringsHisGunUpKicksFlinchesAndGoesSlackWhenHeDies) {
    Player();
    // Out of his sight at first.
    shooter::EnemyType type = Type("rifleman", shooter::Headgear::Helmet, false);
    type.sightRange = 5.0f;
    engine::GameObject* enemy = Enemy(type);
    auto* animator = enemy->GetComponent<SoldierAnimator>();
    auto* attack = enemy->GetComponentInChildren<shooter::EnemyAttack>();
    auto* health = enemy->GetComponent<shooter::EnemyHealth>();
    engine::GameObject* gun = animator->gunModel.Get();
    ASSERT_NE(gun, nullptr);
    world.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(animator->aim(), 0.0f);
    // Held low, the gun points at the ground, away from where the shots leave.
    const Vec3 muzzle = enemy->transform().Find("Gun/Muzzle")->position();
    EXPECT_GT(glm::distance(GunTip(*gun), muzzle), 0.1f);
    enemy->GetComponent<shooter::EnemyAI>()->type.sightRange = 60.0f;

    int kicks = 0;
    for (int f = 0; f < 240; ++f) {
        const int shots = attack->shotsFired();
        world.StepFrames(1);
        if (attack->shotsFired() > shots && animator->kick() > 0.8f) ++kicks;
    }
    EXPECT_GT(attack->shotsFired(), 0);
    EXPECT_EQ(kicks, attack->shotsFired());
    EXPECT_FLOAT_EQ(animator->aim(), 1.0f);
    world.StepSeconds(0.3);  // past the last kick
    // Aimed, the visible barrel ends where the shots and the flash leave.
    EXPECT_LT(glm::distance(GunTip(*gun), enemy->transform().Find("Gun/Muzzle")->position()),
              0.02f);
    // Each hand holds the gun.
    for (auto piece : {SoldierModel::ForearmL, SoldierModel::ForearmR}) {
        engine::Transform& arm = animator->piece(piece)->transform();
        const Vec3 hand = arm.TransformPoint(Vec3{0.0f, -SoldierModel::kForearm, 0.0f});
        EXPECT_LT(glm::distance(hand, gun->transform().position()), 0.3f) << piece;
    }

    shooter::DamageInfo hit;
    hit.amount = 10.0f;
    health->ApplyDamage(hit);
    world.StepFrames(1);
    EXPECT_GT(animator->flinch(), 0.9f);
    world.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(animator->flinch(), 0.0f);

    hit.amount = 1000.0f;
    health->ApplyDamage(hit);
    world.StepFrames(1);
    EXPECT_TRUE(animator->slack());
    EXPECT_TRUE(gun->transform().IsChildOf(animator->piece(SoldierModel::ForearmR)->transform()));
    // The ragdoll carries the pieces down with it: each stays where it was on its part.
    engine::Transform& head = animator->piece(SoldierModel::Head)->transform();
    engine::Transform& skull = *enemy->transform().Find("NeckHead");
    const Vec3 onSkull = skull.InverseTransformPoint(head.position());
    const float before = skull.position().y;
    world.StepSeconds(1.2);
    EXPECT_LT(skull.position().y, before - 0.2f);
    EXPECT_LT(glm::distance(skull.InverseTransformPoint(head.position()), onSkull), 1e-3f);
}

// Headless, nobody sees a pose: none is worked out, and the fight is the same to the frame.
TEST(SoldierUnseenTest, WithNothingDrawingHimHeIsNotPosedAndFightsTheSame) {
    shooter_test::ShooterWorld seen, unseen;
    engine::RenderSystem::Of(seen).AddViewer();
    struct Fight {
        engine::GameObject* enemy;
        SoldierAnimator* animator;
        shooter::EnemyAttack* attack;
    };
    auto start = [](shooter_test::ShooterWorld& w) {
        shooter::BuildPlayer(w, shooter::PlayerSpec{});
        shooter::EnemySpec spec;
        spec.type = Type("rifleman", shooter::Headgear::Helmet, false);
        spec.type.accuracy = 0.5f;
        spec.position = Vec3{0.0f, 0.0f, 12.0f};
        spec.yaw = 180.0f;
        spec.patrol = {Vec3{0.0f, 0.0f, 12.0f}, Vec3{6.0f, 0.0f, 12.0f}};
        engine::GameObject* enemy = shooter::BuildEnemy(w, spec);
        return Fight{enemy, enemy->GetComponent<SoldierAnimator>(),
                     enemy->GetComponentInChildren<shooter::EnemyAttack>()};
    };
    const Fight a = start(seen), b = start(unseen);
    // The first frame starts him in his standing pose, seen or not.
    seen.StepFrames(1);
    unseen.StepFrames(1);
    engine::Transform& restingArm = b.animator->piece(SoldierModel::UpperArmR)->transform();
    const engine::Quat rest = restingArm.localRotation();
    for (int f = 0; f < 300; ++f) {
        seen.StepFrames(1);
        unseen.StepFrames(1);
        ASSERT_EQ(a.enemy->transform().position(), b.enemy->transform().position()) << f;
        ASSERT_EQ(a.attack->shotsFired(), b.attack->shotsFired()) << f;
        ASSERT_EQ(a.enemy->transform().Find("NeckHead")->position(),
                  b.enemy->transform().Find("NeckHead")->position())
            << f;
    }
    EXPECT_GT(a.attack->shotsFired(), 0);
    EXPECT_GT(a.animator->aim(), 0.9f);
    EXPECT_FLOAT_EQ(b.animator->aim(), 0.0f);
    EXPECT_EQ(restingArm.localRotation(), rest);
    // Once something draws him he takes up his pose, without a kick for the shots he fired
    // unseen.
    engine::RenderSystem::Of(unseen).AddViewer();
    unseen.StepFrames(1);
    EXPECT_NE(restingArm.localRotation(), rest);
    EXPECT_GT(b.animator->aim(), 0.0f);
    EXPECT_FLOAT_EQ(b.animator->kick(), 0.0f);
}

TEST_F(SoldierTest, WalkingSwingsHisLegsAndStandingStillStopsThem) {
    shooter::EnemyType t = Type("rifleman", shooter::Headgear::Helmet, false);
    shooter::EnemySpec spec;
    spec.type = t;
    spec.position = Vec3{0.0f, 0.0f, 10.0f};
    spec.patrol = {Vec3{0.0f, 0.0f, 10.0f}, Vec3{8.0f, 0.0f, 10.0f}};
    engine::GameObject* enemy = shooter::BuildEnemy(world, spec);
    auto* animator = enemy->GetComponent<SoldierAnimator>();
    engine::Transform& thigh = animator->piece(SoldierModel::ThighL)->transform();
    float widest = 0.0f;
    for (int f = 0; f < 180; ++f) {
        world.StepFrames(1);
        widest =
            std::max(widest, engine::math::Angle(thigh.localRotation(), engine::math::kIdentity));
    }
    EXPECT_GT(animator->stride(), 0.5f);
    EXPECT_GT(widest, 15.0f);
    // Stopped, he stands: the stride dies away.
    enemy->GetComponent<shooter::EnemyAI>()->patrolPoints.clear();
    enemy->GetComponent<shooter::NavAgent>()->Stop();
    world.StepSeconds(2.0);
    EXPECT_LT(animator->stride(), 0.05f);
}

TEST(SoldierReachTest, AHandInReachIsReachedAndTheElbowBendsTowardItsHint) {
    struct Case {
        Vec3 shoulder, hand, hint;
        bool inReach;
    };
    const float a = SoldierModel::kUpperArm, b = SoldierModel::kForearm;
    const Case cases[] = {
        {{0.2f, 1.45f, 0.0f}, {0.18f, 1.25f, 0.28f}, {1, -1, -0.4f}, true},
        {{-0.2f, 1.45f, 0.0f}, {0.15f, 1.27f, 0.4f}, {-0.6f, -1, 0}, true},
        {{0.0f, 0.0f, 0.0f}, {0.0f, -0.3f, 0.1f}, {0, 0, -1}, true},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}, {0, -1, 0}, false},  // out of reach
    };
    for (const Case& c : cases) {
        engine::Quat upper, lower;
        SoldierAnimator::Reach(c.shoulder, c.hand, c.hint, &upper, &lower);
        const Vec3 elbow = c.shoulder + upper * Vec3{0.0f, -a, 0.0f};
        const Vec3 hand = elbow + upper * (lower * Vec3{0.0f, -b, 0.0f});
        if (c.inReach) {
            EXPECT_LT(glm::distance(hand, c.hand), 1e-3f);
            const Vec3 line = glm::normalize(c.hand - c.shoulder);
            const Vec3 bend = elbow - c.shoulder - line * glm::dot(elbow - c.shoulder, line);
            EXPECT_GT(glm::dot(bend, c.hint), 0.0f);
        } else {
            // Stretched out straight toward it.
            EXPECT_NEAR(glm::distance(hand, c.shoulder), a + b, 2e-3f);
            EXPECT_GT(
                glm::dot(glm::normalize(hand - c.shoulder), glm::normalize(c.hand - c.shoulder)),
                0.999f);
        }
    }
}

TEST_F(SoldierTest, AFlashLeavesSmokeOnceAndAgainWhenItIsLitBeforeGoingOut) {
    engine::GameObject* fxObject = world.CreateObject("Effects");
    auto* fx = fxObject->AddComponent<shooter::Effects>();
    engine::GameObject* muzzle = world.CreateObject("Muzzle");
    engine::MeshRenderer* flash =
        shooter::MuzzleFlash::Dress(*muzzle, engine::Vec4{1.0f, 0.8f, 0.4f, 0.5f}, 0.2f);
    auto* watcher = muzzle->GetComponent<shooter::MuzzleFlash>();
    world.StepFrames(2);
    EXPECT_EQ(watcher->flashesSeen(), 0);
    flash->SetEnabled(true);
    world.StepFrames(3);
    EXPECT_EQ(watcher->flashesSeen(), 1);
    // A gun firing faster than its flash fades lights it up again while still shown.
    flash->material().SetColor("_TintColor", engine::Vec4{1.0f, 0.8f, 0.4f, 0.1f});
    world.StepFrames(1);
    flash->material().SetColor("_TintColor", engine::Vec4{1.0f, 0.8f, 0.4f, 0.5f});
    world.StepFrames(1);
    EXPECT_EQ(watcher->flashesSeen(), 2);
    flash->SetEnabled(false);
    world.StepFrames(1);
    flash->SetEnabled(true);
    world.StepFrames(1);
    EXPECT_EQ(watcher->flashesSeen(), 3);
    shooter::ObjectPool* pool = fx->pool();
    int smoke = 0;
    for (int entry = 1; entry <= 8; ++entry)
        if (pool->builtCount(entry) > 0 && pool->activeCount(entry) == 3) smoke = entry;
    EXPECT_NE(smoke, 0) << "three puffs of smoke in flight";
}

TEST_F(SoldierTest, ImpactEffectsDrawNothingFromTheWorldsRandomNumbers) {
    // Two worlds alike but for the effects shown in one: their next random numbers agree, so
    // what the game does next cannot depend on what the effects looked like.
    shooter_test::ShooterWorld twin;
    auto* fx = world.CreateObject("Effects")->AddComponent<shooter::Effects>();
    twin.CreateObject("Effects")->AddComponent<shooter::Effects>();
    engine::GameObject* wall = world.Wall(Vec3{0, 1, 5}, Vec3{4, 2, 0.2f});
    engine::GameObject* metal = world.Wall(Vec3{3, 1, 5}, Vec3{1, 2, 0.2f});
    metal->SetTag("Metal");
    twin.Wall(Vec3{0, 1, 5}, Vec3{4, 2, 0.2f});
    twin.Wall(Vec3{3, 1, 5}, Vec3{1, 2, 0.2f});
    world.StepFrames(1);
    twin.StepFrames(1);
    for (int i = 0; i < 30; ++i) {
        fx->ImpactEffects(*wall->GetComponent<engine::Collider>(), Vec3{0, 1, 4.9f}, false, false,
                          Vec3{0, 0, -1});
        fx->ImpactEffects(*metal->GetComponent<engine::Collider>(), Vec3{3, 1, 4.9f}, false, false,
                          Vec3{0, 0, -1});
        fx->MuzzleSmoke(Vec3{0, 1.5f, 0}, Vec3{0, 0, 1}, 0.1f);
        world.StepFrames(1);
        twin.StepFrames(1);
    }
    EXPECT_EQ(fx->impactsShown(shooter::Surface::Dust), 30);
    EXPECT_EQ(fx->impactsShown(shooter::Surface::Metal), 30);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(world.random().Value(), twin.random().Value());
    // Puffs, chips and sparks are in flight, each pool capped.
    int flying = 0;
    for (int entry = 1; entry <= 8; ++entry)
        flying += fx->pool()->activeCount(entry);
    EXPECT_GT(flying, 30);
    EXPECT_LE(flying, 24 + 48 + 48 + 24 + 40 + 16);
}

}  // namespace
