// Frame costs of the mixer, the clip player and the render frame list; what making each
// generated sound costs the start-up warm-up.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/World.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/GeneratedSounds.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderSystem.h"

namespace {

// One 60 Hz frame of mixing (800 frames at 48 kHz) with n sources playing, half of them
// placed in the world and pitched.
void BM_MixFrame(benchmark::State& state) {
    engine::World world;
    auto& audio = engine::AudioSystem::Of(world);
    world.CreateObject("Ears")->AddComponent<engine::AudioListener>();
    auto loop = engine::GeneratedSounds::HelicopterLoop();
    for (int i = 0; i < state.range(0); ++i) {
        auto* s = world.CreateObject("Source")->AddComponent<engine::AudioSource>();
        s->transform().SetPosition({float(i), 0, 5});
        s->SetClip(loop);
        s->SetLoop(true);
        if (i % 2) {
            s->SetSpatialBlend(1.0f);
            s->SetPitch(0.97f);
        }
        s->Play();
    }
    for (auto _ : state)
        audio.Mix(800);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 800);
}
BENCHMARK(BM_MixFrame)->Arg(1)->Arg(16)->Arg(64);

// Making one generated sound from nothing, as the warm-up thread does once per program.
// BM_MakeSound/menuMusic and /missionMusic are the two a scene may wait for.
const bool kMakeSoundRegistered = [] {
    for (const std::string& name : engine::GeneratedSounds::Names())
        benchmark::RegisterBenchmark(("BM_MakeSound/" + name).c_str(), [name](benchmark::State&
                                                                                  state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(engine::GeneratedSounds::MakeUncached(name));
        })->Unit(benchmark::kMillisecond);
    return true;
}();

// One frame of n weapon-like players cross-fading between two curve clips.
void BM_AnimationStep(benchmark::State& state) {
    engine::World world;
    auto fire = engine::AnimationClip::Create(
        {.name = "Fire",
         .length = 0.2f,
         .wrapMode = engine::WrapMode::Loop,
         .keys = {{.time = 0.0f},
                  {.time = 0.1f, .position = {0, 0, -0.05f}, .eulerAngles = {-5, 0, 0}},
                  {.time = 0.2f}},
         .events = {{0.5f, "OnKick"}}});
    auto sprint = engine::AnimationClip::Create(
        {.name = "RifleSprinting",
         .length = 0.5f,
         .wrapMode = engine::WrapMode::ClampForever,
         .keys = {{.time = 0.0f},
                  {.time = 0.5f, .position = {0.1f, -0.05f, 0}, .eulerAngles = {10, -30, 0}}},
         .events = {}});
    std::vector<engine::Animation*> players;
    for (int i = 0; i < state.range(0); ++i) {
        auto* a = world.CreateObject("Weapon")->AddComponent<engine::Animation>();
        a->AddClip(fire);
        a->AddClip(sprint);
        a->Play("Fire");
        a->CrossFade("RifleSprinting", 0.35f);
        players.push_back(a);
    }
    for (auto _ : state)
        for (auto* a : players)
            a->Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimationStep)->Arg(1)->Arg(100);

// Building one frame's draw list for n boxes, half of them in view.
void BM_BuildFrame(benchmark::State& state) {
    engine::World world;
    world.CreateObject("Camera")->AddComponent<engine::Camera>();
    auto material = std::make_shared<engine::Material>("Crate");
    for (int i = 0; i < state.range(0); ++i) {
        auto* go = world.CreateObject("Box");
        go->transform().SetPosition({float(i % 20) - 10.0f, 0, i % 2 ? 10.0f : -10.0f});
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->SetShape(engine::PrimitiveShape::Box);
        r->SetSharedMaterial(material);
    }
    auto& render = engine::RenderSystem::Of(world);
    for (auto _ : state)
        benchmark::DoNotOptimize(render.BuildFrame());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildFrame)->Arg(100)->Arg(1000);

}  // namespace
