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
    // Copied inside the handler, because the manager's flag has dropped again by the time a test
    // looks.
    bool switchingAtInit = false;
    int toldAfterThrow = 0;
    bool afterThrowAtInit = false;  // the last draw was announced as one after a throw
    WeaponManager* manager = nullptr;
    void Awake() override {
        Expose("AfterOffhandThrow", [this] {
            ++toldAfterThrow;
            afterThrow_ = true;
        });
        // Takes over the pending mark and clears it, so one announcement counts for one draw: the
        // next draw without a new announcement records false.
        Expose("InitializeWeapon", [this] {
            ++initialized;
            switchingAtInit = manager->switching;
            afterThrowAtInit = afterThrow_;
            afterThrow_ = false;
        });
    }

private:
    bool afterThrow_ = false;
};

class WeaponManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        shooter::BuildPlayer(world, shooter::PlayerSpec{});
        // The object is found by name, so the player must be built first.
        manager = world.Find("FPS Weapons")->GetComponent<WeaponManager>();
        for (const char* name : {"Rifle", "Sniper", "Grenade"}) {
            engine::World::BuildScope scope(world);
            engine::GameObject* go = world.CreateObject(name);
            auto* w = go->AddComponent<CountingWeapon>();
            w->manager = manager;
            weapons.push_back(w);
            manager->AddWeapon(*go);
        }
        // The index follows the order of adding above, and is set before the first frame runs.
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
        // Asking does not switch. The first round goes from 0 to 1, the second from 1 back to 0.
        int next = manager->NextWeapon();
        EXPECT_EQ(next, 1 - manager->currentWeapon);  // the grenade is not in the cycle
        int before = weapons[next]->initialized;
        // The tap steps two frames, so part of the switch may have run before the clock is read;
        // the lower bound below allows 0.05 s for that.
        world.Tap(touch::control::kWeaponSwitch);
        ASSERT_TRUE(manager->switching);
        double started = world.time().time();
        // The 5 s limit ends the loop if a switch never finishes.
        while (manager->switching && world.time().time() - started < 5.0) {
            // The check tests switching first, so once the sequence ends SelectWeapon is not
            // called and cannot start a switch back.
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
        // Waits on to catch a late second initialise call.
        world.StepSeconds(1.0);
        EXPECT_EQ(weapons[next]->initialized, before + 1);
    }
}

TEST_F(WeaponManagerTest, RefusesWeaponsNotCarried) {
    manager->weaponOrder[1].carried = false;
    EXPECT_FALSE(manager->SelectWeapon(1));
    // With slot 1 not carried and the grenade outside the cycle, the only answer left is the
    // weapon in hand.
    EXPECT_EQ(manager->NextWeapon(), 0);
    EXPECT_FALSE(manager->SelectWeapon(7));
    EXPECT_FALSE(manager->switching);
}

TEST_F(WeaponManagerTest, OffhandGrenadeSwapsAndComesBack) {
    world.Tap(touch::control::kGrenade);
    EXPECT_TRUE(manager->offhandThrowActive);
    EXPECT_TRUE(manager->pullGrenadeState);
    // The tap's two frames are enough to put the grenade in hand.
    EXPECT_EQ(manager->currentWeapon, 2);
    EXPECT_FALSE(manager->displayingGrenade);
    EXPECT_EQ(weapons[2]->initialized, 1);
    // The grenade weapon throws and says so.
    manager->pullGrenadeState = false;
    manager->grenadeThrown = true;
    world.StepSeconds(manager->offhandReturnDelay + manager->switchTime + 0.1);
    EXPECT_FALSE(manager->offhandThrowActive);
    EXPECT_EQ(manager->currentWeapon, 0);
    // One draw from the fixture's start and one for the return.
    EXPECT_EQ(weapons[0]->initialized, 2);
}

// The gun that comes back is told it follows a throw only when a grenade has gone, and only
// just before that draw; the grenade's own draw and ordinary switches are never told.
TEST_F(WeaponManagerTest, OnlyTheDrawBackAfterAThrowIsAnnouncedAsOne) {
    struct Case {
        const char* what;
        bool thrown;
    };
    CountingWeapon* rifle = weapons[0];
    int told = 0;
    // The given-up pull comes between two throws, so a mark left over from the first would show
    // up. The expected count runs 1, 1, 2.
    for (const Case& c :
         {Case{"thrown", true}, Case{"pull given up", false}, Case{"again", true}}) {
        ASSERT_EQ(manager->currentWeapon, 0) << c.what;
        world.Tap(touch::control::kGrenade);
        ASSERT_TRUE(manager->offhandThrowActive) << c.what;
        manager->pullGrenadeState = false;
        manager->grenadeThrown = c.thrown;
        EXPECT_EQ(rifle->toldAfterThrow, told) << c.what << ": told before the gun is drawn";
        world.StepSeconds(2.5 + manager->switchTime);
        ASSERT_EQ(manager->currentWeapon, 0) << c.what;
        told += c.thrown ? 1 : 0;
        EXPECT_EQ(rifle->toldAfterThrow, told) << c.what;
        EXPECT_EQ(rifle->afterThrowAtInit, c.thrown) << c.what;
        // An ordinary switch afterwards is an ordinary draw.
        ASSERT_TRUE(manager->SelectWeapon(1)) << c.what;
        // Without this wait the next selection would be refused, as the switch would still be
        // running.
        world.StepSeconds(manager->switchTime + 0.1);
        ASSERT_TRUE(manager->SelectWeapon(0)) << c.what;
        world.StepSeconds(manager->switchTime + 0.1);
        EXPECT_EQ(rifle->toldAfterThrow, told) << c.what;
        EXPECT_FALSE(rifle->afterThrowAtInit) << c.what;
    }
    // Both slots were drawn in every round, yet neither was ever told of a throw.
    EXPECT_EQ(weapons[1]->toldAfterThrow, 0);
    EXPECT_EQ(weapons[2]->toldAfterThrow, 0);
}

}  // namespace
