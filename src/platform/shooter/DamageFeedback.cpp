#include "platform/shooter/DamageFeedback.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/shooter/DamageInfo.h"
#include "platform/shooter/PlayerController.h"

namespace shooter {

namespace {
constexpr float kBiggestHitShare = 1.0f / 3.0f;
}  // namespace

void DamageFeedback::Hurt(const DamageInfo& info) {
    const PlayerController* p = player.Get();
    if (p == nullptr || !(info.amount > 0.0f)) return;
    const float max = p->maximumHitPoints > 0.0f ? p->maximumHitPoints : 1.0f;
    const float share = std::clamp(info.amount / max / kBiggestHitShare, 0.0f, 1.0f);
    const float peak = engine::math::Lerp(leastFlash, mostFlash, share);
    // A second hit while the first still shows starts the fade again from the stronger.
    flashPeak_ = std::max(peak, vignetteStrength());
    flashLeft_ = flashSeconds;

    const engine::Transform* eyes = this->eyes();
    if (eyes == nullptr) return;
    engine::Vec3 from;
    if (info.attacker != nullptr || info.explosion)
        from = info.attackerPosition;
    else if (glm::length(info.direction) > 1e-4f)
        from = eyes->position() - engine::math::NormalizedOrZero(info.direction) * 10.0f;
    else
        return;
    engine::Vec3 flat = from - eyes->position();
    flat.y = 0.0f;
    if (glm::length(flat) < 0.05f) return;  // a blast at the feet comes from no side
    // The oldest mark makes way.
    Mark* slot = &marks_[0];
    for (Mark& m : marks_)
        if (m.left < slot->left) slot = &m;
    slot->from = from;
    slot->left = markSeconds;
    Redraw();
}

float DamageFeedback::vignetteStrength() const {
    const float flash =
        flashLeft_ > 0.0f && flashSeconds > 0.0f ? flashPeak_ * (flashLeft_ / flashSeconds) : 0.0f;
    return std::max(flash, lowHealth());
}

float DamageFeedback::lowHealth() const {
    const PlayerController* p = player.Get();
    if (p == nullptr || p->dead() || p->maximumHitPoints <= 0.0f) return 0.0f;
    return p->hitPoints < p->maximumHitPoints * lowHealthShare ? lowHealthAlpha : 0.0f;
}

float DamageFeedback::markDegrees(int i) const {
    return markShown(i) ? DegreesTowards(marks_[i].from) : 0.0f;
}

const engine::Transform* DamageFeedback::eyes() const {
    const engine::GameObject* go = view.Get();
    return go != nullptr ? &go->transform() : nullptr;
}

float DamageFeedback::DegreesTowards(const engine::Vec3& point) const {
    const engine::Transform* eyes = this->eyes();
    if (eyes == nullptr) return 0.0f;
    // In the view's own frame, flattened: x to the right, z ahead (the view's pitch and roll
    // would otherwise swing a mark behind the player to the front).
    engine::Vec3 ahead = eyes->forward();
    ahead.y = 0.0f;
    ahead = engine::math::NormalizedOrZero(ahead);
    if (glm::length(ahead) < 0.5f) ahead = engine::math::kForward;
    const engine::Vec3 right{ahead.z, 0.0f, -ahead.x};
    const engine::Vec3 to = point - eyes->position();
    return std::atan2(glm::dot(to, right), glm::dot(to, ahead)) * engine::math::kRad2Deg;
}

bool DamageFeedback::inPlay() const {
    const PlayerController* p = player.Get();
    if (p == nullptr || p->dead() || world().time().timeScale() <= 0.0f) return false;
    const engine::Camera* camera = engine::Camera::main(world());
    return camera != nullptr && camera->drawsObjects() && camera->enabled();
}

void DamageFeedback::Update() {
    const float dt = world().time().unscaledDeltaTime();
    flashLeft_ = std::max(0.0f, flashLeft_ - dt);
    for (Mark& m : marks_)
        m.left = std::max(0.0f, m.left - dt);
    Redraw();
}

float DamageFeedback::RingSide() const {
    const PlayerController* p = player.Get();
    const engine::RectTransform* glass = lens.Get();
    if (p == nullptr || glass == nullptr || !p->scopeShown()) return ringSize;
    // The marks' canvas and the lens's scale differently on a screen wider than 16:9: the
    // lens's side is taken on screen and brought into the marks' canvas units.
    const engine::Image* first = marks[0].Get();
    const engine::RectTransform* rect = first != nullptr ? first->rectTransform() : nullptr;
    const engine::Canvas* canvas = rect != nullptr ? rect->canvas() : nullptr;
    const float scale = canvas != nullptr ? canvas->scale() : 1.0f;
    const float across = glass->screenRect().size.y * lensShare / std::max(scale, 1e-3f);
    return across > 0.0f ? across : ringSize;
}

void DamageFeedback::Redraw() {
    const bool shown = inPlay();
    if (engine::Image* v = vignette.Get()) {
        const float strength = shown ? vignetteStrength() : 0.0f;
        v->color.a = strength;
        if (v->gameObject().activeSelf() != (strength > 0.0f))
            v->gameObject().SetActive(strength > 0.0f);
    }
    const float side = RingSide();
    for (int i = 0; i < kMarks; ++i) {
        engine::Image* image = marks[i].Get();
        if (image == nullptr) continue;
        const bool on = shown && markShown(i);
        if (image->gameObject().activeSelf() != on) image->gameObject().SetActive(on);
        if (!on) continue;
        if (engine::RectTransform* rect = image->rectTransform())
            rect->sizeDelta = engine::Vec2{side};
        // The last third of its time it fades out.
        const float fade = std::clamp(marks_[i].left / (markSeconds / 3.0f), 0.0f, 1.0f);
        image->color.a = markAlpha * fade;
        // The art points up; UI turns go anticlockwise, the angle clockwise.
        image->transform().SetLocalEulerAngles(engine::Vec3{0.0f, 0.0f, -markDegrees(i)});
    }
}

}  // namespace shooter
