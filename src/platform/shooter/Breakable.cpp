/*
 * Wears hit points down with each damaging hit; the hit that brings them to zero swaps the object
 * for small boxes that fly apart, each cleared away by its own BodyRemover.
 */
#include "platform/shooter/Breakable.h"

#include "platform/engine/World.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/shooter/BodyRemover.h"
#include "platform/shooter/Layers.h"

namespace shooter {

void Breakable::ApplyDamage(const DamageInfo& info) {
    // Written as a negated comparison so that a NaN amount is turned away too; broken_ keeps a
    // later hit from spawning fragments twice.
    if (broken_ || !(info.amount > 0.0f)) return;
    hitPoints -= info.amount;
    if (hitPoints > 0.0f) return;
    broken_ = true;
    engine::World& w = world();
    engine::Vec3 size = transform().lossyScale();
    engine::Vec3 center = transform().position();
    std::shared_ptr<engine::Material> look;
    if (auto* r = GetComponent<engine::MeshRenderer>()) look = r->sharedMaterial();
    {
        engine::World::BuildScope scope(w);
        for (int i = 0; i < fragments; ++i) {
            engine::GameObject* piece = w.CreateObject(gameObject().name() + " fragment");
            piece->SetLayer(layers::kDebris);
            engine::Vec3 offset{w.random().Range(-0.5f, 0.5f), w.random().Range(-0.5f, 0.5f),
                                w.random().Range(-0.5f, 0.5f)};
            // The offset is a fraction of the size: on an axis 2 long, 0.5 puts the piece's centre
            // 1 away from the middle.
            piece->transform().SetPosition(center + offset * size);
            piece->transform().SetLocalScale(size * 0.3f);
            auto* r = piece->AddComponent<engine::MeshRenderer>();
            r->SetShape(engine::PrimitiveShape::Box);
            if (look) r->SetSharedMaterial(look);
            piece->AddComponent<engine::BoxCollider>();
            auto* body = piece->AddComponent<engine::Rigidbody>();
            body->SetMass(0.3f);
            // Reusing the offset sends each piece outwards from the centre, on top of the shot's
            // push.
            body->SetVelocity(offset * 3.0f + info.direction * 2.0f);
            piece->AddComponent<BodyRemover>()->bodyStayTime = fragmentStayTime;
        }
    }
    w.Destroy(&gameObject());
}

}  // namespace shooter
