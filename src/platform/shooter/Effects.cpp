#include "platform/shooter/Effects.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/RaycastHit.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/shooter/Layers.h"
#include "platform/shooter/ObjectPool.h"

namespace shooter {

namespace {

// An impact puff that swells and fades over its life.
class ImpactPuff : public engine::Component {
public:
    float size = 0.15f;
    void Update() override {
        auto* tag = GetComponent<PooledObject>();
        auto* r = GetComponent<engine::MeshRenderer>();
        if (tag == nullptr || r == nullptr || tag->lifetime <= 0.0f) return;
        float t = std::clamp(tag->age() / tag->lifetime, 0.0f, 1.0f);
        transform().SetLocalScale(engine::Vec3{size * (0.5f + t)});
        engine::Vec4 c = r->material().color();
        c.a = 1.0f - t;
        r->material().SetColor(c);
    }
};

engine::GameObject* Shape(engine::World& world, const char* name, engine::PrimitiveShape shape,
                          engine::Shading shading) {
    engine::GameObject* go = world.CreateObject(name);
    go->SetLayer(layers::kDebris);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetShape(shape);
    r->SetSharedMaterial(std::make_shared<engine::Material>(name, shading));
    return go;
}

engine::Vec4 ColourOf(Surface s) {
    switch (s) {
        case Surface::Flesh:
            return {0.55f, 0.02f, 0.02f, 1.0f};
        case Surface::Water:
            return {0.8f, 0.9f, 1.0f, 1.0f};
        case Surface::Metal:
            return {1.0f, 0.85f, 0.4f, 1.0f};
        case Surface::Dust:
            break;
    }
    return {0.55f, 0.5f, 0.42f, 1.0f};
}

}  // namespace

Effects* Effects::Of(engine::World& world) {
    return world.FindObjectOfType<Effects>();
}

Surface Effects::SurfaceOf(const engine::Collider& collider) {
    const engine::GameObject& go = collider.gameObject();
    if (go.CompareTag("Flesh") || go.layer() == layers::kEnemy) return Surface::Flesh;
    if (go.CompareTag("Water") || go.layer() == layers::kWater) return Surface::Water;
    if (go.CompareTag("Metal")) return Surface::Metal;
    return Surface::Dust;
}

void Effects::Awake() {
    ObjectPool* pool = ObjectPool::Of(world());
    if (pool == nullptr) pool = gameObject().AddComponent<ObjectPool>();
    pool_ = pool;
    float impactLife = this->impactLife;
    impactEntry_ = pool->AddEntry(
        "impact",
        [impactLife](engine::World& w) {
            engine::GameObject* go =
                Shape(w, "Impact", engine::PrimitiveShape::Sphere, engine::Shading::Transparent);
            go->AddComponent<ImpactPuff>();
            go->AddComponent<PooledObject>()->lifetime = impactLife;
            return go;
        },
        24);
    float markLife = bulletMarkLife;
    marksEntry_ = pool->AddEntry(
        "bullet mark",
        [markLife](engine::World& w) {
            engine::GameObject* go =
                Shape(w, "BulletMark", engine::PrimitiveShape::Quad, engine::Shading::Transparent);
            go->transform().SetLocalScale(engine::Vec3{0.08f});
            go->GetComponent<engine::MeshRenderer>()->material().SetColor(
                engine::Vec4{0.05f, 0.05f, 0.05f, 0.85f});
            go->AddComponent<PooledObject>()->lifetime = markLife;
            return go;
        },
        maxBulletMarks);
    tracerEntry_ = pool->AddEntry(
        "tracer",
        [](engine::World& w) {
            engine::GameObject* go =
                Shape(w, "Tracer", engine::PrimitiveShape::Box, engine::Shading::Additive);
            go->GetComponent<engine::MeshRenderer>()->material().SetColor(
                engine::Vec4{1.0f, 0.9f, 0.6f, 0.7f});
            go->AddComponent<Tracer>();
            return go;
        },
        16);
}

void Effects::ImpactEffects(engine::Collider& collider, const engine::Vec3& point,
                            bool /*enemyAttack*/, bool melee, const engine::Vec3& normal) {
    ObjectPool* pool = pool_.Get();
    if (pool == nullptr) return;
    Surface s = SurfaceOf(collider);
    engine::GameObject* go =
        pool->Spawn(impactEntry_, point + normal * 0.02f, engine::math::LookRotation(normal));
    if (go == nullptr) return;
    ++impacts_[static_cast<int>(s)];
    auto* puff = go->GetComponent<ImpactPuff>();
    puff->size = (s == Surface::Water ? 0.45f : 0.15f) * (melee ? 0.5f : 1.0f);
    go->GetComponent<engine::MeshRenderer>()->material().SetColor(ColourOf(s));
    go->transform().SetLocalScale(engine::Vec3{puff->size * 0.5f});
}

void Effects::BulletMarks(const engine::RaycastHit& hit, bool melee) {
    ObjectPool* pool = pool_.Get();
    if (pool == nullptr || hit.collider == nullptr || melee) return;
    if (SurfaceOf(*hit.collider) == Surface::Flesh || SurfaceOf(*hit.collider) == Surface::Water)
        return;
    // Facing out of the surface, a hair in front of it so it does not flicker.
    engine::Quat facing = engine::math::LookRotation(-hit.normal);
    engine::GameObject* go = pool->Spawn(marksEntry_, hit.point + hit.normal * 0.01f, facing);
    if (go == nullptr) return;
    // Sticks to what it struck, so a mark on a moving body moves with it.
    go->transform().SetParent(&hit.collider->transform(), true);
}

void Effects::BulletTracers(const engine::Vec3& direction, const engine::Vec3& start,
                            float tracerDist, float /*swimDist*/, bool /*isPlayer*/) {
    ObjectPool* pool = pool_.Get();
    engine::Vec3 dir = engine::math::NormalizedOrZero(direction);
    if (pool == nullptr || glm::length(dir) < 0.5f) return;
    engine::GameObject* go = pool->Spawn(tracerEntry_, start, engine::math::LookRotation(dir));
    if (go == nullptr) return;
    go->transform().SetLocalScale(engine::Vec3{0.02f, 0.02f, tracerLength});
    auto* t = go->GetComponent<Tracer>();
    t->direction = dir;
    t->speed = tracerSpeed;
    t->distance = tracerDist > 0.0f ? tracerDist : 200.0f;
    t->travelled = 0.0f;
}

void Tracer::Update() {
    float step = speed * world().time().deltaTime();
    travelled += step;
    transform().Translate(direction * step, engine::Space::World);
    if (travelled < distance) return;
    if (auto* tag = GetComponent<PooledObject>(); tag != nullptr && tag->pool)
        tag->pool->Release(gameObject());
    else
        gameObject().SetActive(false);
}

}  // namespace shooter
