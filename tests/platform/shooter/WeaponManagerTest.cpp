#include <gtest/gtest.h>

#include "ShooterTestScene.h"
#include "platform/shooter/PlayerBuilder.h"
#include "platform/shooter/WeaponManager.h"

namespace {

using shooter::WeaponManager;

// Stands in for a weapon: counts the draws the manager announces and what it saw then.
class CountingWeapon : public engine::Component {
public:
    int initialized = 0;
    bool switchingAtInit = false;
    WeaponManager* manager = nullptr;
    void Awake() override {
        Expose("InitializeWeapon", [this] {
            ++initialized;
            switchingAtInit = manager->switching;
        });
    }
};

class WeaponManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        shooter::BuildPlayer(world, shooter::PlayerSpec{});
        manager = world.Find("FPS Weapons")->GetComponent<WeaponManager>();
        for (const char* name : {"Rifle", "Sniper", "Grenade"}) {
            engine::World::BuildScope scope(world);
            engine::GameObject* go = world.CreateObject(name);
            auto* w = go->AddComponent<CountingWeapon>();
            w->manager = manager;
            weapons.push_back(w);
            manager->AddWeapon(*go);
        }
        manager->grenadeWeapon = 2;
        world.StepFrames(1);
    }
    shooter_test::ShooterWorld world;
    WeaponManager* manager = nullptr;
    std::vector<CountingWeapon*> weapons;
};

TEST_F(WeaponManagerTest, DrawsTheFirstCarriedWeaponAtStart) {
    EXPECT_EQ(manager->currentWeapon, 0);
    EXPECT_EQ(weapons[0]->initialized, 1);
    EXPECT_TRUE(weapons[0]->gameObject().activeSelf());
    EXPECT_FALSE(weapons[1]->gameObject().activeSelf());
    EXPECT_FALSE(weapons[2]->gameObject().activeSelf());
    EXPECT_FALSE(manager->switching);
}

TEST_F(WeaponManagerTest, SelectionCallsInitializeOncePerDrawAndHoldsSwitching) {
    for (int round = 0; round < 2; ++round) {
        int next = manager->NextWeapon();
        EXPECT_EQ(next, 1 - manager->currentWeapon);  // the grenade is not in the cycle
        int before = weapons[next]->initialized;
        world.Tap(touch::control::kWeaponSwitch);
        ASSERT_TRUE(manager->switching);
        double started = world.time().time();
        while (manager->switching && world.time().time() - started < 5.0) {
            world.StepFrames(1);
            // A second request during the sequence is refused.
            EXPECT_FALSE(manager->switching && manager->SelectWeapon(1 - next));
        }
        double took = world.time().time() - started;
        EXPECT_GE(took, manager->switchTime - 0.05);
        EXPECT_LE(took, manager->switchTime + 0.1);
        EXPECT_EQ(manager->currentWeapon, next);
        EXPECT_EQ(weapons[next]->initialized, before + 1);
        EXPECT_TRUE(weapons[next]->switchingAtInit);
        EXPECT_FALSE(weapons[1 - next]->gameObject().activeSelf());
        world.StepSeconds(1.0);
        EXPECT_EQ(weapons[next]->initialized, before + 1);
    }
}

TEST_F(WeaponManagerTest, RefusesWeaponsNotCarried) {
    manager->weaponOrder[1].carried = false;
    EXPECT_FALSE(manager->SelectWeapon(1));
    EXPECT_EQ(manager->NextWeapon(), 0);
    EXPECT_FALSE(manager->SelectWeapon(7));
    EXPECT_FALSE(manager->switching);
}

TEST_F(WeaponManagerTest, OffhandGrenadeSwapsAndComesBack) {
    world.Tap(touch::control::kGrenade);
    EXPECT_TRUE(manager->offhandThrowActive);
    EXPECT_TRUE(manager->pullGrenadeState);
    EXPECT_EQ(manager->currentWeapon, 2);
    EXPECT_FALSE(manager->displayingGrenade);
    EXPECT_EQ(weapons[2]->initialized, 1);
    // The grenade weapon throws and says so.
    manager->pullGrenadeState = false;
    manager->grenadeThrown = true;
    world.StepSeconds(manager->offhandReturnDelay + manager->switchTime + 0.1);
    EXPECT_FALSE(manager->offhandThrowActive);
    EXPECT_EQ(manager->currentWeapon, 0);
    EXPECT_EQ(weapons[0]->initialized, 2);
}

}  // namespace
