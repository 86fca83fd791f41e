#include <gtest/gtest.h>

#include "../missions/MissionWorld.h"
#include "platform/engine/ui/Label.h"
#include "platform/shooter/WeaponManager.h"
#include "weapons/WeaponBehavior.h"

namespace {

using missions_test::MissionWorld;
namespace key = progress::key;

// The real mission scene arms the player with the equipped weapons, and the drawn gun keeps
// the mission screen's magazine counter.
TEST(WeaponMission, TheMissionSceneArmsThePlayerAndTheCounterFollowsTheMagazine) {
    MissionWorld w;
    w.Store().SetInt(key::kPrimaryWeapon, 3);
    w.Store().SetInt(key::kSecondaryWeapon, 8);
    w.Store().SetInt(key::MagazineLevel(3), 2);
    w.Store().SetInt(key::kGernade, 4);
    w.StartMission(2);
    w.StepSeconds(2.5);
    shooter::WeaponManager* manager = w.Player().weaponManager.Get();
    ASSERT_NE(manager, nullptr);
    engine::GameObject* drawn = manager->CurrentWeaponObject();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->name(), "M4");
    auto* gun = drawn->GetComponent<weapons::WeaponBehavior>();
    ASSERT_NE(gun, nullptr);
    engine::Label* counter = w.Controller().reloadText.Get();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->text, "25 / 25");
    gun->Fire();
    w.StepFrames(1);
    EXPECT_EQ(counter->text, "24 / 25");
    int carried = 0;
    for (const auto& slot : manager->weaponOrder)
        carried += slot.carried;
    EXPECT_EQ(carried, 3);  // the two equipped guns and the grenade
    engine::GameObject* grenade = manager->weaponOrder[manager->grenadeWeapon].object.Get();
    EXPECT_EQ(grenade->GetComponent<weapons::WeaponBehavior>()->tuning.ammo, 4);
}

}  // namespace
