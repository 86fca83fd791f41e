/*
 * Animates a burst of sparks from a single age. OnEnable creates the sparks on the first showing,
 * then on each showing gives them new directions, speeds, colours and spins; Update advances the
 * age and has Place compute each spark's pose directly from it. Nothing but the age is
 * accumulated, so the path does not depend on the frame rate.
 */
#include "menu/PrizeBurst.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/World.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace menu {

void PrizeBurst::OnEnable() {
    age_ = 0.0f;
    engine::Random& random = world().random();
    // Sparks are reused on later showings, so once they exist, changing pieces has no effect.
    if (sparks_.empty()) {
        for (int i = 0; i < pieces; ++i) {
            engine::GameObject* piece =
                world().CreateObject("spark" + std::to_string(i), &transform());
            Spark spark;
            spark.rect = piece->AddComponent<engine::RectTransform>();
            spark.image = piece->AddComponent<engine::Image>();
            spark.image->icon = icon;
            spark.image->raycastTarget = false;
            sparks_.push_back(spark);
        }
    }
    for (std::size_t i = 0; i < sparks_.size(); ++i) {
        Spark& spark = sparks_[i];
        if (!spark.rect) continue;
        // Spread evenly round the circle with a little jitter, so no burst comes out lopsided.
        const float turn = (static_cast<float>(i) + random.Range(-0.35f, 0.35f)) /
                           static_cast<float>(sparks_.size()) * 2.0f * 3.14159265f;
        const float pace = speed * random.Range(0.55f, 1.0f);
        // y grows downwards here, hence the minus: turn 0 gives (0, -1), straight up.
        spark.velocity = engine::Vec2{std::sin(turn), -std::cos(turn)} * pace;
        spark.colour = colours.empty() ? engine::Vec4{1.0f}
                                       : colours[static_cast<std::size_t>(
                                             random.Range(0, static_cast<int>(colours.size())))];
        spark.spin = random.Range(-360.0f, 360.0f);
        spark.rect->gameObject().SetActive(true);
        Place(spark);
    }
}

void PrizeBurst::Update() {
    age_ += world().time().deltaTime();
    for (Spark& spark : sparks_) {
        if (!spark.rect) continue;
        if (age_ >= life) {
            spark.rect->gameObject().SetActive(false);
            continue;
        }
        Place(spark);
    }
}

void PrizeBurst::Place(Spark& spark) const {
    const float t = age_;
    // Sparks slow as they go (drag) and fall a little, fading and shrinking out.
    const float drag = (1.0f - std::exp(-2.2f * t)) / 2.2f;
    const engine::Vec2 at = spark.velocity * drag + engine::Vec2{0.0f, 0.5f * gravity * t * t};
    const float left = std::clamp(1.0f - t / life, 0.0f, 1.0f);
    // Starts at 0.3 of full size and reaches 1 after about 0.06 s, so sparks pop out instead of
    // appearing whole.
    const float grow = std::min(1.0f, t * 12.0f + 0.3f);
    spark.rect->Place(engine::Vec2{0.5f}, at, engine::Vec2{size * grow * (0.4f + 0.6f * left)});
    engine::Vec4 colour = spark.colour;
    // The square root holds the opacity up for longer: with a quarter of the life left, alpha is
    // still half.
    colour.a *= std::sqrt(left);
    spark.image->color = colour;
    spark.rect->transform().SetLocalEulerAngles({0.0f, 0.0f, spark.spin * t});
}

}  // namespace menu
