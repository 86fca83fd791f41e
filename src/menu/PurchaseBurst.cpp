/*
 * Flies a ring of sparks outwards and fades it. Awake builds the sparks once with fixed
 * directions, OnEnable rewinds the age, and Update turns the age into a progress from 0 to 1 that
 * Pose maps to position, size and opacity.
 */
#include "menu/PurchaseBurst.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace menu {

void PurchaseBurst::Awake() {
    for (int i = 0; i < sparks; ++i) {
        engine::GameObject* spark =
            world().CreateObject("spark" + std::to_string(i), &gameObject().transform());
        Spark s;
        s.rect = spark->AddComponent<engine::RectTransform>();
        s.image = spark->AddComponent<engine::Image>();
        s.image->icon = icon;
        s.image->raycastTarget = false;
        // Evenly round the ring, every other spark a little slower so the ring has depth.
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) /
                            static_cast<float>(std::max(sparks, 1));
        s.direction = engine::Vec2{std::cos(angle), std::sin(angle)};
        s.speed = i % 2 == 0 ? 1.0f : 0.7f;
        sparks_.push_back(s);
    }
    Pose(0.0f);
}

void PurchaseBurst::OnEnable() {
    age_ = 0.0f;
    Pose(0.0f);
}

void PurchaseBurst::Update() {
    // Unscaled time keeps the flash moving while game time is slowed or stopped.
    age_ += world().time().unscaledDeltaTime();
    // The lower bound avoids a division by zero, and the cap leaves finished sparks at full reach
    // and zero alpha.
    Pose(std::min(age_ / std::max(seconds, 0.01f), 1.0f));
}

void PurchaseBurst::Pose(float t) {
    // Fast out, slowing towards the end; fading only in the second half.
    const float travel = 1.0f - (1.0f - t) * (1.0f - t);
    // At t = 0.75 this gives 0.5, while travel is already 0.9375.
    const float alpha = t < 0.5f ? 1.0f : 1.0f - (t - 0.5f) * 2.0f;
    for (const Spark& s : sparks_) {
        if (!s.rect || !s.image) continue;
        const float size = sparkSize * (1.0f - 0.5f * t) * s.speed;
        s.rect->Place(engine::Vec2{0.5f}, s.direction * (reach * travel * s.speed),
                      engine::Vec2{size});
        engine::Vec4 c = colour;
        c.a *= alpha;
        s.image->color = c;
    }
}

}  // namespace menu
