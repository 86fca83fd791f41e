/*
 * Measures ray casts and fixed steps on one generated layout through two scene types, so the cost
 * the engine's wrapper adds can be read against plain Bullet. A shared layout is built once and
 * read by both scenes, whose constructors do the set-up and one step before any timing. The two
 * loop templates hold the timed part: one walks the layout's rays and counts hits, the other steps
 * and regularly puts the bodies back. Each benchmark builds its own scene and passes its loop a
 * small callable, which keeps the measuring code the same on both sides.
 */
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/physics/Physics.h"

// The same scene twice, once through the engine's physics and once in Bullet alone: 2,000
// fixed boxes and 50 capsules over 600 m square, closest-hit rays of 10, 100 and 500 m through
// it, and a fixed step with 50 dynamic bodies falling among the boxes.

namespace {

using engine::Vec3;

// A fixed sequence of numbers, so both scenes get the same layout.
class Sequence {
public:
    // The 64-bit multiply and add wraps around by the rules of unsigned arithmetic. The top 24
    // bits become the fraction because a float holds any 24-bit integer exactly, so unit stays
    // below 1. With lo -300, hi 300 and a unit of 0.5 the result is 0.
    float Next(float lo, float hi) {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        float unit = static_cast<float>(state_ >> 40) / static_cast<float>(1ull << 24);
        return lo + (hi - lo) * unit;
    }

private:
    // The fixed starting state makes each new Sequence repeat the same numbers.
    std::uint64_t state_ = 0x2545F4914F6CDD1Dull;
};

struct Layout {
    struct Box {
        Vec3 position, size;
    };
    std::vector<Box> boxes;
    std::vector<Vec3> capsules;
    std::vector<Vec3> bodies;
    std::vector<Vec3> rayOrigins, rayDirections;

    // All the draws come from one Sequence, so adding, removing or reordering a call shifts
    // everything generated after it and makes new timings incomparable with old ones. The braces
    // matter too: braced initialisers are evaluated left to right, while the order of ordinary
    // function arguments is not fixed.
    Layout() {
        Sequence s;
        for (int i = 0; i < 2000; ++i)
            boxes.push_back({{s.Next(-300, 300), s.Next(0, 3), s.Next(-300, 300)},
                             {s.Next(1, 4), s.Next(1, 6), s.Next(1, 4)}});
        for (int i = 0; i < 50; ++i)
            capsules.push_back({s.Next(-300, 300), 1, s.Next(-300, 300)});
        for (int i = 0; i < 50; ++i)
            bodies.push_back({s.Next(-20, 20), s.Next(2, 12), s.Next(-20, 20)});
        for (int i = 0; i < 256; ++i) {
            rayOrigins.push_back({s.Next(-250, 250), s.Next(0.5f, 4), s.Next(-250, 250)});
            // Normalised so that a ray's length argument is a true distance. The small y range
            // keeps most rays close to level, running among the boxes.
            rayDirections.push_back(
                glm::normalize(Vec3{s.Next(-1, 1), s.Next(-0.05f, 0.05f), s.Next(-1, 1)}));
        }
    }
};

const Layout& TheLayout() {
    // Built on the first call and kept until the program ends, so its cost falls in a scene's
    // constructor and not in a timed loop.
    static const Layout layout;
    return layout;
}

btVector3 Bt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}

// --- through the engine ---

struct EngineScene {
    engine::World world;
    // Must stay below world, which its initialiser uses.
    engine::PhysicsWorld& physics = world.AddSystem<engine::PhysicsWorld>(world);
    // In the order of layout.bodies, which ResetBodies relies on; empty when the scene is built
    // without bodies.
    std::vector<engine::Rigidbody*> bodies;

    explicit EngineScene(bool withBodies) {
        const Layout& layout = TheLayout();
        engine::GameObject* ground = world.CreateObject("Ground");
        // The ground is 1 m thick, so a centre at -0.5 puts its top at y = 0.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({700, 1, 700});
        for (const auto& b : layout.boxes) {
            engine::GameObject* go = world.CreateObject("Box");
            go->transform().SetPosition(b.position);
            go->AddComponent<engine::BoxCollider>()->SetSize(b.size);
        }
        for (const Vec3& p : layout.capsules) {
            engine::GameObject* go = world.CreateObject("Capsule");
            go->transform().SetPosition(p);
            go->AddComponent<engine::CapsuleCollider>();
        }
        if (withBodies)
            for (const Vec3& p : layout.bodies) {
                engine::GameObject* go = world.CreateObject("Body");
                go->transform().SetPosition(p);
                go->AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
                bodies.push_back(go->AddComponent<engine::Rigidbody>());
            }
        physics.FixedStep(0.02f);
    }

    void ResetBodies() {
        const Layout& layout = TheLayout();
        for (size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->transform().SetPosition(layout.bodies[i]);
            bodies[i]->SetVelocity(Vec3{0.0f});
            bodies[i]->WakeUp();
        }
    }
};

// --- Bullet alone ---

struct BulletScene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Keeps pointers to the four members above, so it is declared after them and destroyed before
    // them.
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    // Owns the fixed objects and the rigid bodies alike; bodies below only points at the latter.
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> bodies;

    void AddFixed(btCollisionShape* shape, const Vec3& at) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape);
        // The transform is set before the object is added, because adding computes its bounds in
        // the broadphase from it.
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(at)));
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        dynamics.addCollisionObject(object.get());
        // Together with setForceUpdateAllAabbs(false), the sleeping state lets each step skip
        // recomputing the bounds of objects that never move.
        object->setActivationState(ISLAND_SLEEPING);
        objects.push_back(std::move(object));
    }

    explicit BulletScene(bool withBodies) {
        dynamics.setForceUpdateAllAabbs(false);
        const Layout& layout = TheLayout();
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(350, 0.5f, 350)));
        AddFixed(shapes.back().get(), {0, -0.5f, 0});
        for (const auto& b : layout.boxes) {
            // Bullet takes half extents: a box of size 2 x 4 x 2 is passed as 1 x 2 x 1.
            shapes.push_back(std::make_unique<btBoxShape>(Bt(b.size * 0.5f)));
            AddFixed(shapes.back().get(), b.position);
        }
        // Bullet's capsule height leaves out the round ends, so this one is 1 + 2 * 0.5 = 2 m tall
        // and, centred at y = 1, stands on the ground.
        shapes.push_back(std::make_unique<btCapsuleShape>(0.5f, 1.0f));
        btCollisionShape* capsule = shapes.back().get();
        for (const Vec3& p : layout.capsules)
            AddFixed(capsule, p);
        if (withBodies) {
            shapes.push_back(std::make_unique<btSphereShape>(0.4f));
            btCollisionShape* sphere = shapes.back().get();
            btVector3 inertia;
            // For a solid sphere this is 0.4 * mass * radius squared, here 0.4 * 1 * 0.16 = 0.064
            // on each axis.
            sphere->calculateLocalInertia(1.0f, inertia);
            for (const Vec3& p : layout.bodies) {
                // With no motion state, the body starts from m_startWorldTransform.
                btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, sphere, inertia);
                info.m_startWorldTransform.setOrigin(Bt(p));
                auto* body = new btRigidBody(info);
                dynamics.addRigidBody(body);
                bodies.push_back(body);
                objects.emplace_back(body);
            }
        }
        // Zero substeps makes Bullet advance by exactly the time given, in one step, with no
        // accumulator or interpolation.
        dynamics.stepSimulation(0.02f, 0, 0.02f);
    }

    // The world still points at the objects, which are freed before it as later members, so they
    // are taken out first.
    ~BulletScene() {
        for (auto& o : objects)
            dynamics.removeCollisionObject(o.get());
    }

    void ResetBodies() {
        const Layout& layout = TheLayout();
        for (size_t i = 0; i < bodies.size(); ++i) {
            btTransform t(btQuaternion::getIdentity(), Bt(layout.bodies[i]));
            bodies[i]->setWorldTransform(t);
            // Setting the world transform leaves the interpolation transform behind, so both are
            // moved.
            bodies[i]->setInterpolationWorldTransform(t);
            bodies[i]->setLinearVelocity(btVector3(0, 0, 0));
            bodies[i]->setAngularVelocity(btVector3(0, 0, 0));
            // Wakes the body and clears its count of time spent at rest.
            bodies[i]->activate(true);
            dynamics.updateSingleAabb(bodies[i]);
        }
    }
};

// Casts the layout's rays in turn, each of the benchmark's length; cast returns whether it hit.
template <class Cast>
void RayLoop(benchmark::State& state, Cast&& cast) {
    const Layout& layout = TheLayout();
    const float length = static_cast<float>(state.range(0));
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        hits += cast(layout.rayOrigins[i], layout.rayDirections[i], length);
        // Wraps after the last of the 256 rays, from index 255 to 0.
        i = (i + 1) % layout.rayOrigins.size();
    }
    // Should come out close for both scenes at the same length; a clear gap means they are no
    // longer the same scene.
    state.counters["hit%"] =
        100.0 * static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_EngineRaycast(benchmark::State& state) {
    EngineScene scene(false);
    RayLoop(state, [&](const Vec3& origin, const Vec3& direction, float length) {
        engine::RaycastHit hit = scene.physics.Raycast(origin, direction, length);
        benchmark::DoNotOptimize(hit);
        return hit.hit;
    });
}
BENCHMARK(BM_EngineRaycast)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_BulletRaycast(benchmark::State& state) {
    BulletScene scene(false);
    RayLoop(state, [&](const Vec3& origin, const Vec3& direction, float length) {
        btVector3 from = Bt(origin);
        // Bullet wants the ray's end point where the engine takes direction and length.
        btVector3 to = from + Bt(direction) * length;
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        scene.dynamics.rayTest(from, to, callback);
        benchmark::DoNotOptimize(callback.m_hitPointWorld);
        return callback.hasHit();
    });
}
BENCHMARK(BM_BulletRaycast)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

// Bodies are put back every 50 steps (outside the timing) so they are falling and colliding,
// never asleep.
template <class Scene, class StepFn>
void StepLoop(benchmark::State& state, Scene& scene, StepFn&& step) {
    int n = 0;
    for (auto _ : state) {
        // The first reset comes before the 50th timed step; with the constructor's step that is 50
        // steps of 0.02 s, or one simulated second, between resets.
        if (++n % 50 == 0) {
            state.PauseTiming();
            scene.ResetBodies();
            state.ResumeTiming();
        }
        step();
    }
}

void BM_EngineStep50Bodies(benchmark::State& state) {
    EngineScene scene(true);
    StepLoop(state, scene, [&] { scene.physics.FixedStep(0.02f); });
}
BENCHMARK(BM_EngineStep50Bodies)->Unit(benchmark::kMicrosecond);

void BM_BulletStep50Bodies(benchmark::State& state) {
    BulletScene scene(true);
    StepLoop(state, scene, [&] { scene.dynamics.stepSimulation(0.02f, 0, 0.02f); });
}
BENCHMARK(BM_BulletStep50Bodies)->Unit(benchmark::kMicrosecond);

}  // namespace
