// The enemies' cost on the real mission scene: one hit through a body part's zone, a ragdoll
// death with the second of physics that lets it settle, and one frame of the final shot's
// bullet camera in flight.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "MissionBenchWorld.h"
#include "enemies/Bullet.h"
#include "enemies/CharacterDamage.h"
#include "enemies/HitZone.h"
#include "platform/engine/World.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMission = 12;  // eight soldiers

// The program's world, with an in-memory store, playing the mission a few frames in.
struct MissionRun {
    MissionRun() {
        bench_support::PrepareMissionWorld(world, kMission);
        world.scenes().LoadScene(scenes::GameScenes::kMission);
        for (int i = 0; i < 10; ++i)
            world.Step(kFrame);
    }
    std::vector<enemies::CharacterDamage*> Living() {
        std::vector<enemies::CharacterDamage*> out;
        for (auto* e : world.FindObjectsOfType<enemies::CharacterDamage>())
            if (e->hitPoints > 0.0f) out.push_back(e);
        return out;
    }
    engine::World world;
};

void BM_ZoneHit(benchmark::State& state) {
    MissionRun run;
    enemies::CharacterDamage* enemy = run.Living().front();
    auto* chest = enemy->transform().Find("Chest")->gameObject().GetComponent<enemies::HitZone>();
    const engine::Vec3 from = enemy->transform().position() + engine::Vec3{0.0f, 1.5f, 30.0f};
    for (auto _ : state) {
        enemy->hitPoints = 1.0e9f;
        chest->ApplyDamage(10.0f, engine::Vec3{0.0f, 0.0f, -1.0f}, from, nullptr, true, false);
    }
}
BENCHMARK(BM_ZoneHit)->Unit(benchmark::kMicrosecond);

// A soldier killed through his chest, then the 60 frames in which his parts fall and settle
// with the rest of the scene running.
void BM_RagdollDeathAndSettling(benchmark::State& state) {
    auto run = std::make_unique<MissionRun>();
    for (auto _ : state) {
        auto living = run->Living();
        // The last soldier's death would end the mission: a fresh scene before it.
        if (living.size() < 2) {
            state.PauseTiming();
            run.reset();
            run = std::make_unique<MissionRun>();
            living = run->Living();
            state.ResumeTiming();
        }
        enemies::CharacterDamage* enemy = living.front();
        auto* chest =
            enemy->transform().Find("Chest")->gameObject().GetComponent<enemies::HitZone>();
        chest->ApplyDamage(1.0e6f, engine::Vec3{0.0f, 0.0f, -1.0f},
                           enemy->transform().position() + engine::Vec3{0.0f, 1.5f, 30.0f}, nullptr,
                           true, false);
        for (int i = 0; i < 60; ++i)
            run->world.Step(kFrame);
    }
}
BENCHMARK(BM_RagdollDeathAndSettling)->Unit(benchmark::kMillisecond);

// One frame of the bullet's flight, far enough away that it never strikes: time at a quarter,
// the follow camera's view, the swept ray each physics step.
void BM_BulletCameraFrame(benchmark::State& state) {
    MissionRun run;
    enemies::CharacterDamage* target = run.Living().front();
    engine::GameObject& head = target->transform().Find("NeckHead")->gameObject();
    const auto launch = [&] {
        const engine::Vec3 from = head.transform().position() + engine::Vec3{0.0f, 0.0f, 4000.0f};
        engine::GameObject* object = run.world.Instantiate("Bullet/Bullet", from);
        object->SetName("Bullet");
        object->GetComponent<enemies::Bullet>()->Launch(head, nullptr);
    };
    launch();
    int frames = 0;
    for (auto _ : state) {
        // The flight ends itself after five seconds of game time: launch a new one well before.
        if (++frames == 1000) {
            state.PauseTiming();
            if (engine::GameObject* old = run.world.Find("Bullet")) run.world.Destroy(old);
            run.world.time().SetTimeScale(1.0f);
            run.world.Step(kFrame);
            launch();
            frames = 0;
            state.ResumeTiming();
        }
        run.world.Step(kFrame);
    }
}
BENCHMARK(BM_BulletCameraFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
