#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/shooter/ObjectPool.h"

namespace engine {
class Collider;
class Mesh;
struct RaycastHit;
class Texture2D;
class World;
}  // namespace engine

namespace shooter {

// What a struck surface is made of, by its object's tag and layer: enemies and things tagged
// "Flesh" bleed, water (layer or tag "Water") splashes, things tagged "Metal" or marked as
// metal ground (a map's steel) spark, the rest throws up dust.
enum class Surface { Dust, Flesh, Water, Metal };

// The shot effects of a scene: impacts by surface (a puff of dust with chips and a few sparks
// on walls and ground, a shower of sparks on metal, a puff and drops of blood on flesh, a
// splash on water), bullet marks that stick to what they struck, tracers that fly along a
// shot and the smoke a muzzle leaves. Puffs of dust, blood, spray and smoke are soft: a round
// picture that thins to nothing at its rim, turned to the camera, drawn blended and without
// depth so puffs melt into each other, growing and fading as they go. Everything is pooled
// and capped, the oldest reused
// first; it builds its own pool entries on the scene's ObjectPool (adding one beside itself
// when the scene has none). Its scatter comes from a generator of its own, never the world's:
// how an impact looks must not change what the next shot does.
class Effects : public engine::Component {
public:
    int maxBulletMarks = 40;
    float bulletMarkLife = 30.0f;
    float impactLife = 0.4f;
    float tracerSpeed = 350.0f;  // metres per second
    float tracerLength = 3.0f;

    // The effects of the scene, or nullptr.
    static Effects* Of(engine::World& world);
    // The puffs' picture, size pixels square: white, its alpha dense in the middle, broken up
    // by a cloud and falling smoothly to nothing at the rim.
    static std::shared_ptr<engine::Texture2D> PuffPicture(int size);
    // The disc the picture is shown on: one unit across, facing -Z.
    static std::shared_ptr<engine::Mesh> PuffMesh();
    static Surface SurfaceOf(const engine::Collider& collider);

    void ImpactEffects(engine::Collider& collider, const engine::Vec3& point, bool enemyAttack,
                       bool melee, const engine::Vec3& normal);
    void BulletMarks(const engine::RaycastHit& hit, bool melee);
    void BulletTracers(const engine::Vec3& direction, const engine::Vec3& start, float tracerDist,
                       float swimDist, bool isPlayer);
    // A puff of smoke leaving a muzzle along direction, size metres across at the start.
    void MuzzleSmoke(const engine::Vec3& at, const engine::Vec3& direction, float size);
    // A blast going off at a point on the ground: a white-hot flash, a ball of fire that
    // billows up and burns out in well under a second, sparks and dark bits thrown up and out,
    // and black smoke that rises and spreads for a few seconds after. size: the fire ball's
    // reach in metres.
    void Blast(const engine::Vec3& at, float size);

    int impactsShown(Surface s) const { return impacts_[static_cast<int>(s)]; }
    int bulletMarkEntry() const { return marksEntry_; }
    ObjectPool* pool() const { return pool_.Get(); }

    void Awake() override;

private:
    // The next number of the effects' own scatter, 0..1.
    float Scatter();
    engine::Vec3 ScatterDirection(const engine::Vec3& around, float spread);
    void Fling(int entry, int count, const engine::Vec3& at, const engine::Vec3& normal,
               float speed, const engine::Vec4& colour, float size, float life);

    engine::Ref<ObjectPool> pool_;
    std::shared_ptr<engine::Texture2D> puffPicture_;
    std::shared_ptr<engine::Mesh> puffMesh_;
    std::uint32_t scatter_ = 0x9e3779b9u;
    int sparkEntry_ = 0;
    int chipEntry_ = 0;
    int smokeEntry_ = 0;
    int impactEntry_ = 0;
    int marksEntry_ = 0;
    int tracerEntry_ = 0;
    int fireEntry_ = 0;
    int blastSmokeEntry_ = 0;
    int impacts_[4] = {0, 0, 0, 0};
};

// A tracer in flight: a streak moving along its shot until it has gone its distance. Seen
// from the eye it never grows past a thin line: fire aimed at the player ends at his head, and
// a streak of its full width there would fill a slice of the screen for a frame. Nearer than
// the distance at which it would look wider than that line it is drawn thinner, and close by
// it fades out.
class Tracer : public engine::Component {
public:
    // The widest it may look, as a share of the view's height, and the distances from the eye
    // between which it fades from nothing to its full strength.
    static constexpr float kWidestShare = 0.006f;
    static constexpr float kGoneWithin = 0.5f;
    static constexpr float kWholeFrom = 2.0f;

    engine::Vec3 direction{0.0f, 0.0f, 1.0f};
    float speed = 350.0f;
    float distance = 100.0f;
    float travelled = 0.0f;
    float width = 0.02f;
    float length = 3.0f;
    engine::Vec4 colour{1.0f, 0.9f, 0.6f, 0.7f};
    void Update() override;
    // After the camera has moved for the frame, so the streak is fitted to this frame's eye.
    void LateUpdate() override;
};

}  // namespace shooter
