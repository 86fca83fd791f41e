/*
 * Checks that a WeaponSelection shows the one model whose number is stored under kRifle, and none
 * when the number is out of range.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"
#include "weapons/WeaponSelection.h"

namespace {

TEST(WeaponSelection, ShowsOnlyTheModelOfTheWeaponInTheWorkshop) {
    testing_support::TestWorld w;
    std::vector<engine::GameObject*> models;
    weapons::WeaponSelection* selection = nullptr;
    {
        engine::World::BuildScope scope(w);
        engine::GameObject* display = w.CreateObject("WeaponDisplay");
        selection = display->AddComponent<weapons::WeaponSelection>();
        for (int i = 1; i <= 10; ++i) {
            models.push_back(w.CreateObject("model" + std::to_string(i), &display->transform()));
            selection->weapons.emplace_back(models.back());
        }
    }
    progress::ProgressStore store(w);
    // Stored numbers start at 1 and the list at 0, so 7 shows models[6]. The first frame applies
    // it without an explicit call.
    store.SetInt(progress::key::kRifle, 7);
    w.StepFrames(1);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(models[i]->activeSelf(), i == 6) << i;
    // Values just below, just above and far outside 1 to 10 hide every model.
    for (int rifle : {0, 11, -3}) {
        store.SetInt(progress::key::kRifle, rifle);
        // Sent by name, so this also checks that the message finds a handler.
        EXPECT_TRUE(selection->gameObject().SendMessage("SetCurrentWeaponActive"));
        for (engine::GameObject* m : models)
            EXPECT_FALSE(m->activeSelf()) << rifle;
    }
    store.SetInt(progress::key::kRifle, 1);
    selection->SetCurrentWeaponActive();
    EXPECT_TRUE(models[0]->activeSelf());
}

}  // namespace
