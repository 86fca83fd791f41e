// The weapons' cost: one frame of an armed player (every carried weapon's state machine and
// roll), and one hit-scan shot with its pellets, hit, effects and tracer.

#include <benchmark/benchmark.h>

#include "data/WeaponTable.h"
#include "platform/engine/World.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/prefs/Preferences.h"
#include "platform/shooter/PlayerBuilder.h"
#include "platform/touch/Controls.h"
#include "weapons/WeaponBehavior.h"
#include "weapons/WeaponBuilder.h"

namespace {

// Both the settling steps and the timed frames advance the world by this same 60 Hz step.
constexpr float kFrame = 1.0f / 60.0f;

// The world is declared before the arsenal, so it is built first and destroyed last.
struct ArmedPlayer {
    ArmedPlayer() {
        world.AddSystem<engine::Preferences>(world);
        world.AddSystem<touch::Controls>(world);
        engine::AudioSystem::Of(world);
        // The benchmark library may call a benchmark function several times while it settles the
        // iteration count. Being static, the table is read from disk once and outlives each world
        // armed from it.
        static const data::WeaponTable table =
            data::WeaponTable::Load(std::string(FS_DATA_DIR) + "/weapons.json");
        {
            engine::World::BuildScope scope(world);
            engine::GameObject* ground = world.CreateObject("Ground");
            // A ground box 1 unit high centred at y = -0.5 has its top at y = 0.
            ground->transform().SetPosition(engine::Vec3{0.0f, -0.5f, 0.0f});
            ground->AddComponent<engine::BoxCollider>()->SetSize(
                engine::Vec3{200.0f, 1.0f, 200.0f});
            engine::GameObject* wall = world.CreateObject("Wall");
            wall->transform().SetPosition(engine::Vec3{0.0f, 1.5f, 30.0f});
            wall->AddComponent<engine::BoxCollider>()->SetSize(engine::Vec3{50.0f, 5.0f, 1.0f});
            engine::GameObject* player = shooter::BuildPlayer(world, shooter::PlayerSpec{});
            arsenal = weapons::ArmPlayer(world, *player, table, 1, 6);
        }
        // 150 steps of 1/60 s give 2.5 s of game time before anything is timed, so start-up work
        // stays out of the results.
        for (int i = 0; i < 150; ++i)
            world.Step(kFrame);
    }
    engine::World world;
    weapons::Arsenal arsenal;
};

void BM_ArmedPlayerFrame(benchmark::State& state) {
    ArmedPlayer run;
    for (auto _ : state)
        run.world.Step(kFrame);
}
BENCHMARK(BM_ArmedPlayerFrame)->Unit(benchmark::kMicrosecond);

void BM_HitScanShot(benchmark::State& state) {
    ArmedPlayer run;
    weapons::WeaponBehavior* gun = run.arsenal.guns.front();
    // The argument sets the pellets per shot, 1 or 8, so the two runs show what extra pellets
    // cost.
    gun->tuning.projectileCount = static_cast<int>(state.range(0));
    gun->tuning.ammo = 1 << 30;
    engine::Time& time = run.world.time();
    for (auto _ : state) {
        // The clip is refilled before each shot, so the loop never has to reload.
        gun->bulletsLeft = gun->tuning.bulletsPerClip;
        // Nothing steps the world in this loop, so the audio clock is moved on by hand, one second
        // per shot.
        time.SetAudioTime(time.audioTime() + 1.0);
        gun->Fire();
    }
    state.counters["shots"] = gun->shotsFired();
}
BENCHMARK(BM_HitScanShot)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
