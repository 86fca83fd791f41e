/*
 * Turns the distance the body covers into footstep sounds. Update takes each frame's horizontal
 * move off toNextStep_; when that runs out, Step plays a clip chosen by FootingUnder, and Stride
 * sets the next distance from the current speed. Off the ground only the peak height is tracked,
 * which decides at touchdown whether a landing sounds. Start must run first, as it seeds the
 * position and height that Update compares against.
 */
#include "platform/shooter/Footsteps.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/shooter/FPSMovement.h"
#include "platform/shooter/Layers.h"

namespace shooter {

namespace {
// Further than this in one frame is a placement, not a walk.
constexpr float kLongestStep = 1.0f;
// The ray down starts this far above the feet (inside the capsule, which it ignores) and
// reaches this far below them: far enough for a step down a kerb, not for a fall.
constexpr float kRayAbove = 0.4f;
constexpr float kRayBelow = 0.5f;
constexpr engine::LayerMask kGround =
    engine::LayerBit(layers::kWorld) | engine::LayerBit(layers::kBreakable) |
    engine::LayerBit(layers::kProps) | engine::LayerBit(layers::kBlocker);
}  // namespace

Footing Footsteps::FootingUnder() const {
    const engine::LayerMask mask = ground != 0 ? ground : kGround;
    const engine::Vec3 from = transform().position() + engine::math::kUp * kRayAbove;
    const engine::RaycastHit hit = engine::PhysicsWorld::Of(world()).Raycast(
        from, -engine::math::kUp, kRayAbove + kRayBelow, mask);
    // Nothing within the ray's reach, as over a ledge, counts as hard, so Step has a footing to
    // look up in any case.
    if (!hit || hit.collider == nullptr) return Footing::Hard;
    const GroundSurface* surface = hit.collider->gameObject().GetComponent<GroundSurface>();
    return surface != nullptr ? surface->footing : Footing::Hard;
}

void Footsteps::Start() {
    last_ = transform().position();
    highest_ = last_.y;
    // The first footfall comes half a stride after setting off, as a real first step does.
    toNextStep_ = Stride() * 0.5f;
}

float Footsteps::Stride() const {
    const FPSMovement* move = movement.Get();
    if (move == nullptr) return walkStride;
    const float speed = std::hypot(move->velocity.x, move->velocity.z);
    // With the defaults a speed of 2 gives a share of 0.5, raised to 0.6, so a stride of 1.08; the
    // floor also keeps the stride from reaching zero at a standstill.
    if (speed < move->walkSpeed)
        return walkStride * std::max(shortestStride, speed / std::max(0.01f, move->walkSpeed));
    const float span = std::max(0.01f, move->sprintSpeed - move->walkSpeed);
    // At 5.5, halfway from 4 to 7, t is 0.5 and the stride 2.1; anything faster than a sprint
    // stays at 2.4.
    const float t = std::clamp((speed - move->walkSpeed) / span, 0.0f, 1.0f);
    return walkStride + (sprintStride - walkStride) * t;
}

void Footsteps::Step(float level) {
    ++steps_;
    lastLevel_ = level;
    lastFooting_ = FootingUnder();
    const auto* set = &clips[static_cast<std::size_t>(lastFooting_)];
    if (set->empty()) set = &clips[static_cast<std::size_t>(Footing::Hard)];
    if (set->empty()) return;
    // The count was raised above, so three clips play in the order 1, 2, 0.
    const auto& clip = (*set)[static_cast<std::size_t>(steps_) % set->size()];
    lastClip_ = clip;
    if (engine::AudioSource* out = source.Get(); out != nullptr && clip)
        out->PlayOneShot(clip, level);
}

void Footsteps::Update() {
    const FPSMovement* move = movement.Get();
    const engine::Vec3 now = transform().position();
    const engine::Vec3 delta = now - last_;
    // Stored before any return, so ground covered in the air is not counted as walking after the
    // landing.
    last_ = now;
    if (move == nullptr) return;

    const bool onGround = move->grounded && !move->swimming && !move->climbing;
    if (!onGround) {
        // The first frame off the ground restarts the peak and later ones can only raise it, so a
        // jump is measured from its top, not its take-off.
        highest_ = wasOnGround_ ? now.y : std::max(highest_, now.y);
        wasOnGround_ = false;
        return;
    }
    if (!wasOnGround_) {
        wasOnGround_ = true;
        if (highest_ - now.y >= landingFall) {
            Step(landingVolume);
            toNextStep_ = Stride() * 0.5f;
            return;
        }
    }
    const float walked = std::hypot(delta.x, delta.z);
    if (!move->moving || walked > kLongestStep) {
        toNextStep_ = Stride() * 0.5f;
        return;
    }
    toNextStep_ -= walked;
    if (toNextStep_ > 0.0f) return;
    // Added rather than assigned so the overshoot carries over: 0.05 past the mark with a stride
    // of 1.8 leaves 1.75 to go.
    toNextStep_ += Stride();
    Step(move->crouched || move->prone ? softVolume : volume);
}

}  // namespace shooter
