/*
 * Builds grenades, throws them and burns their fuses down to an explosion. Build and BuildModelled
 * share one physics body and differ only in what is drawn. Throw takes a grenade from the pool or
 * builds one, then sets its fuse and motion; from there Update counts down, detonates once and
 * gives the object back to its pool or destroys it. OnEnable resets the state so that a pooled
 * grenade can be thrown again.
 */
#include "platform/shooter/Grenade.h"

#include "platform/engine/World.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/shooter/Layers.h"
#include "platform/shooter/ObjectPool.h"

namespace shooter {

namespace {

// The grenade as physics sees it: a ball a tenth of a metre across that bounces a little.
engine::GameObject* Body(engine::World& world) {
    engine::GameObject* go = world.CreateObject("Grenade");
    go->SetLayer(layers::kDebris);
    go->transform().SetLocalScale(engine::Vec3{0.1f});
    auto* c = go->AddComponent<engine::SphereCollider>();
    c->SetBounciness(0.3f);
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetMass(0.4f);
    body->SetDrag(0.1f);
    go->AddComponent<Grenade>();
    return go;
}

}  // namespace

engine::GameObject* Grenade::Build(engine::World& world) {
    engine::GameObject* go = Body(world);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetShape(engine::PrimitiveShape::Sphere);
    r->material().SetColor(engine::Vec4{0.2f, 0.27f, 0.15f, 1.0f});
    return go;
}

engine::GameObject* Grenade::BuildModelled(engine::World& world,
                                           const std::vector<engine::ModelPart>& parts) {
    if (parts.empty()) return Build(world);
    engine::GameObject* go = Body(world);
    engine::GameObject* look = world.CreateObject("Model");
    look->SetLayer(go->layer());
    look->transform().SetParent(&go->transform(), false);
    // The ball's scale sizes its collider; the model is drawn in metres.
    look->transform().SetLocalScale(engine::Vec3{1.0f} / go->transform().localScale());
    const engine::PartModel model = engine::PartModel::Build("Thrown grenade", parts);
    auto* r = look->AddComponent<engine::MeshRenderer>();
    r->SetMesh(model.mesh);
    r->SetSharedMaterial(model.material);
    return go;
}

Grenade* Grenade::Throw(engine::World& world, int poolEntry, const engine::Vec3& from,
                        const engine::Vec3& velocity, float fuse) {
    engine::GameObject* go = nullptr;
    ObjectPool* pool = ObjectPool::Of(world);
    // An entry of 0 or below means no pool is used; a pool that gives nothing also falls through
    // to building a plain ball.
    if (pool != nullptr && poolEntry > 0)
        go = pool->Spawn(poolEntry, from, engine::math::kIdentity);
    if (go == nullptr) {
        engine::World::BuildScope scope(world);
        go = Build(world);
        go->transform().SetPosition(from);
    }
    auto* grenade = go->GetComponent<Grenade>();
    if (grenade == nullptr) return nullptr;
    // Written after the object is made, because OnEnable puts fuseTime into the same counter and
    // would overwrite the thrower's value.
    grenade->SetFuse(fuse);
    if (auto* body = go->GetComponent<engine::Rigidbody>()) {
        body->SetVelocity(velocity);
        // A pooled body may still hold the spin of its last flight.
        body->SetAngularVelocity(engine::Vec3{0.0f});
    }
    return grenade;
}

void Grenade::OnEnable() {
    exploded_ = false;
    fuseLeft_ = fuseTime;
}

void Grenade::Update() {
    if (exploded_) return;
    fuseLeft_ -= world().time().deltaTime();
    // A fuse of zero or less goes off at the first Update.
    if (fuseLeft_ > 0.0f) return;
    exploded_ = true;
    // The blast comes before the release or destruction, as it needs this object's position and
    // settings.
    Explosion::Detonate(world(), transform().position(), blast);
    auto* tag = GetComponent<PooledObject>();
    if (tag != nullptr && tag->pool)
        tag->pool->Release(gameObject());
    else
        world().Destroy(&gameObject());
}

}  // namespace shooter
