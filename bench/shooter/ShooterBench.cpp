// How a frame's cost grows with the enemies in play: soldiers walking their patrols on a
// ground (their controllers, navigation, ragdoll parts kept on the body, sight checks), with the
// player standing among them. Per-enemy time should stay flat from a handful to a crowd.

#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/engine/World.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/shooter/EnemyBuilder.h"
#include "platform/shooter/Layers.h"
#include "platform/shooter/PlayerBuilder.h"
#include "platform/touch/Controls.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Patrols {
    engine::World world{engine::WorldOptions{3}};

    explicit Patrols(int enemies) {
        world.AddSystem<touch::Controls>(world);
        engine::GameObject* ground = world.CreateObject("Ground");
        ground->SetLayer(shooter::layers::kWorld);
        ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<engine::BoxCollider>()->SetSize({400.0f, 1.0f, 400.0f});
        shooter::BuildPlayer(world, shooter::PlayerSpec{});
        for (int i = 0; i < enemies; ++i) {
            // Rings of sixteen, 25 m apart, each soldier pacing a 6 m beat along his ring.
            float ring = 30.0f + 25.0f * static_cast<float>(i / 16);
            float angle = static_cast<float>(i % 16) * (2.0f * 3.14159265f / 16.0f);
            engine::Vec3 post{ring * std::sin(angle), 0.0f, ring * std::cos(angle)};
            engine::Vec3 along{std::cos(angle) * 3.0f, 0.0f, -std::sin(angle) * 3.0f};
            shooter::EnemySpec spec;
            spec.type.name = "rifleman";
            spec.type.sightRange = 5.0f;  // they walk their beats and never find the player
            spec.position = post;
            spec.patrol = {post + along, post - along};
            shooter::BuildEnemy(world, spec);
        }
        for (int f = 0; f < 60; ++f)
            world.Step(kFrame);
    }
};

void BM_FrameWithPatrollingEnemies(benchmark::State& state) {
    Patrols scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        scene.world.Step(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["us_per_enemy"] = benchmark::Counter(
        static_cast<double>(state.iterations() * state.range(0)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_FrameWithPatrollingEnemies)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace
