#include <gtest/gtest.h>

#include "ShooterTestScene.h"
#include "dev/DemoYard.h"
#include "platform/engine/World.h"
#include "platform/shooter/Effects.h"
#include "platform/shooter/EnemyRegistry.h"
#include "platform/shooter/PlayerController.h"

namespace {

TEST(DemoYardTest, DemonstrationYardPlays) {
    shooter_test::ShooterWorld w;
    w.scenes().Register(0, "yard", &dev::BuildDemoYard);
    w.LoadSceneNow(0);
    w.StepFrames(2);
    EXPECT_EQ(shooter::EnemyRegistry::Of(w).count(), 4);
    engine::GameObject* player = w.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    // Fire a long burst straight ahead at the low wall; the magazine reloads on its own.
    w.Hold(touch::control::kFire, true);
    w.StepSeconds(6.0);
    w.Hold(touch::control::kFire, false);
    EXPECT_GT(shooter::Effects::Of(w)->impactsShown(shooter::Surface::Dust), 10);
    EXPECT_FALSE(player->GetComponent<shooter::PlayerController>()->dead());
}

}  // namespace
