#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/physics/Layers.h"
#include "platform/shooter/GroundSurface.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace shooter {

class FPSMovement;

// The player's footfalls, one for every stride his feet cover on the ground, so the steps
// come quicker the faster he goes: the stride is a walk's at walking speed, shortens as he
// slows (a crouch's short steps) and lengthens towards a sprint's. Steps
// are counted from where the body really went, so walking into a wall is silent, and nothing
// sounds in the air, in water or on a ladder; a landing after a fall is one heavier step.
// Crouched or prone the steps are softer. Each step sounds of the ground under the feet, found
// by a short ray straight down at the footfall: a steel deck rings, boards knock, dirt and
// grass crunch and brush, anything unmarked is hard ground. A ground's clips take turns, each
// a little different, so a walk never sounds like one sample repeated. Nothing here draws a
// random number or moves anything, so the steps change no play.
class Footsteps : public engine::Component {
public:
    engine::Ref<FPSMovement> movement;
    engine::Ref<engine::AudioSource> source;
    // The steps on each footing, by Footing; a footing without clips sounds as hard ground.
    std::array<std::vector<std::shared_ptr<const engine::AudioClip>>, kFootings> clips;
    // What the feet stand on: solid scenery, breakables, props and blockers, never the
    // player's own capsule.
    engine::LayerMask ground = 0;

    float walkStride = 1.8f;      // metres between footfalls at walking speed
    float sprintStride = 2.4f;    // and at sprinting speed
    float shortestStride = 0.6f;  // slower than a walk the stride shrinks, to this share
    float volume = 0.6f;
    float softVolume = 0.3f;  // crouched or prone
    float landingVolume = 0.9f;
    float landingFall = 0.4f;  // metres fallen before touching down counts as a landing

    int steps() const { return steps_; }
    float lastLevel() const { return lastLevel_; }  // the volume of the last step
    Footing lastFooting() const { return lastFooting_; }
    const engine::AudioClip* lastClip() const { return lastClip_.get(); }
    // The footing under the feet now: a ray down from just above them.
    Footing FootingUnder() const;

    void Start() override;
    void Update() override;

private:
    float Stride() const;
    void Step(float level);

    engine::Vec3 last_{0.0f};
    float toNextStep_ = 0.0f;
    float highest_ = 0.0f;  // the height the current fall started from
    bool wasOnGround_ = true;
    int steps_ = 0;
    float lastLevel_ = 0.0f;
    Footing lastFooting_ = Footing::Hard;
    std::shared_ptr<const engine::AudioClip> lastClip_;
};

}  // namespace shooter
