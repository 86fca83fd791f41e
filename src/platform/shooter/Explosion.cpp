#include "platform/shooter/Explosion.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/engine/World.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/GeneratedSounds.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/shooter/Damageable.h"
#include "platform/shooter/Layers.h"

namespace shooter {

namespace {
constexpr float kFireballLife = 1.0f;
constexpr float kFireballSize = 3.0f;
}  // namespace

int Explosion::Detonate(engine::World& world, const engine::Vec3& center, const Settings& s) {
    auto& physics = engine::PhysicsWorld::Of(world);
    std::vector<engine::Collider*> inRange = physics.OverlapSphere(center, s.radius);
    // The strongest reach of the blast on each damageable thing, and the bodies it pushes.
    std::vector<std::pair<Damageable*, float>> hurt;
    std::set<engine::Rigidbody*> pushed;
    for (engine::Collider* c : inRange) {
        engine::Vec3 point = c->transform().position();
        float falloff = 1.0f - glm::distance(point, center) / s.radius;
        if (falloff <= 0.0f) falloff = 0.05f;  // overlapping at its edge: a graze
        auto cover = physics.Linecast(center, point, layers::kExplosionCover);
        if (cover.hit && cover.collider != c) continue;
        if (engine::Rigidbody* body = c->attachedRigidbody();
            body != nullptr && !body->isKinematic())
            pushed.insert(body);
        Damageable* d = FindDamageable(c->gameObject());
        if (d == nullptr) continue;
        auto it =
            std::find_if(hurt.begin(), hurt.end(), [d](const auto& h) { return h.first == d; });
        if (it == hurt.end())
            hurt.emplace_back(d, falloff);
        else
            it->second = std::max(it->second, falloff);
    }
    for (auto& [d, falloff] : hurt) {
        DamageInfo info;
        info.amount = s.damage * falloff;
        info.attackerPosition = center;
        info.attacker = s.attacker;
        info.fromPlayer = s.fromPlayer;
        info.explosion = true;
        info.bodyForce = s.force * falloff;
        d->ApplyDamage(info);
    }
    for (engine::Rigidbody* body : pushed) {
        engine::Vec3 away = body->transform().position() - center + engine::Vec3{0.0f, 0.5f, 0.0f};
        float falloff = std::clamp(1.0f - glm::length(away) / s.radius, 0.1f, 1.0f);
        body->AddForce(engine::math::NormalizedOrZero(away) * s.force * falloff,
                       engine::ForceMode::VelocityChange);
    }

    engine::GameObject* fireball = world.CreateObject("Explosion");
    fireball->SetLayer(layers::kDebris);
    fireball->transform().SetPosition(center);
    auto* r = fireball->AddComponent<engine::MeshRenderer>();
    r->SetShape(engine::PrimitiveShape::Sphere);
    r->SetSharedMaterial(std::make_shared<engine::Material>("fireball", engine::Shading::Additive));
    r->material().SetColor(engine::Vec4{1.0f, 0.55f, 0.15f, 1.0f});
    auto* sound = fireball->AddComponent<engine::AudioSource>();
    sound->SetSpatialBlend(1.0f);
    sound->PlayOneShot(engine::GeneratedSounds::Explosion());
    fireball->AddComponent<Explosion>();
    return static_cast<int>(hurt.size());
}

void Explosion::Update() {
    age_ += world().time().deltaTime();
    float t = std::clamp(age_ / kFireballLife, 0.0f, 1.0f);
    transform().SetLocalScale(engine::Vec3{kFireballSize * (0.3f + t)});
    if (auto* r = GetComponent<engine::MeshRenderer>()) {
        engine::Vec4 c = r->material().color();
        c.a = 1.0f - t;
        r->material().SetColor(c);
    }
    if (age_ >= kFireballLife && !gameObject().destroyQueued()) world().Destroy(&gameObject());
}

}  // namespace shooter
