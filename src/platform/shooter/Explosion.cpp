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
#include "platform/shooter/Damageable.h"
#include "platform/shooter/Effects.h"
#include "platform/shooter/Layers.h"

namespace shooter {

namespace {
// How long the blast's sound source is kept, and the reach of its fire ball in metres.
constexpr float kSoundLife = 1.0f;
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

    // The fire, smoke and sparks are the scene's shot effects, which scatter with numbers of
    // their own: how a blast looks never changes what happens next.
    if (Effects* effects = Effects::Of(world)) effects->Blast(center, kFireballSize);
    engine::GameObject* blast = world.CreateObject("Explosion");
    blast->SetLayer(layers::kDebris);
    blast->transform().SetPosition(center);
    auto* sound = blast->AddComponent<engine::AudioSource>();
    sound->SetSpatialBlend(1.0f);
    sound->PlayOneShot(engine::GeneratedSounds::Explosion());
    blast->AddComponent<Explosion>();
    return static_cast<int>(hurt.size());
}

void Explosion::Update() {
    age_ += world().time().deltaTime();
    if (age_ >= kSoundLife && !gameObject().destroyQueued()) world().Destroy(&gameObject());
}

}  // namespace shooter
