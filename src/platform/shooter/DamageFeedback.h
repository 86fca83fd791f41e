#pragma once

#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace shooter {

class PlayerController;
struct DamageInfo;

// What tells the player they were shot: the screen's edges flash red (stronger for a bigger
// share of the hit points, fading over flashSeconds of real time), a faint steady red stays
// while the hit points are below lowHealthShare, and a short red arc on a ring around the
// screen's middle points towards where each shot came from, turning with the view until it
// fades after markSeconds. It shows only while the player is alive, the game runs and the
// player's camera draws the world: not under a pause, the end of a mission or the bullet
// camera.
class DamageFeedback : public engine::Component {
public:
    static constexpr int kMarks = 4;

    engine::Ref<PlayerController> player;
    engine::Ref<engine::GameObject> view;  // the player's eyes: marks point relative to it
    engine::Ref<engine::Image> vignette;
    std::array<engine::Ref<engine::Image>, kMarks> marks;
    // The scope's lens: while the player looks through it the ring of marks runs just inside
    // its rim, lensShare of its width across, clear of the target in the middle of the lens.
    engine::Ref<engine::RectTransform> lens;
    float ringSize = 300.0f;  // the ring's side otherwise, in canvas units
    float lensShare = 0.92f;

    float flashSeconds = 0.5f;
    float markSeconds = 1.0f;
    float lowHealthShare = 0.3f;
    float lowHealthAlpha = 0.22f;
    float leastFlash = 0.35f;  // the flash of the smallest hit
    float mostFlash = 0.9f;    // and of a hit that takes a third of the hit points or more
    float markAlpha = 0.9f;

    // A hit the player took of `amount` hit points; the marks show where it came from when
    // the hit knows (a shooter's or a blast's position, or the way it travelled).
    void Hurt(const DamageInfo& info);

    // The vignette's current strength (0..1) and a mark's angle, clockwise from straight
    // ahead, while it shows.
    float vignetteStrength() const;
    bool markShown(int i) const { return i >= 0 && i < kMarks && marks_[i].left > 0.0f; }
    float markDegrees(int i) const;

    void Update() override;

private:
    struct Mark {
        engine::Vec3 from{0.0f};  // the world point the hit came from
        float left = 0.0f;        // real seconds until it is gone
    };
    bool inPlay() const;
    float lowHealth() const;
    // The side of the square the marks' ring is drawn in, in their canvas's units.
    float RingSide() const;
    const engine::Transform* eyes() const;
    float DegreesTowards(const engine::Vec3& point) const;
    void Redraw();

    float flashPeak_ = 0.0f;
    float flashLeft_ = 0.0f;
    std::array<Mark, kMarks> marks_{};
};

}  // namespace shooter
