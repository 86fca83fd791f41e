#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Icon.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace menu {

// A burst of sparks flying out of the middle of its widget, played each time the widget is
// shown: the flourish under a prize or a paid reward. The sparks are widgets of their own,
// made once; the directions and speeds come from the world's generator.
class PrizeBurst : public engine::Component {
public:
    int pieces = 28;
    float life = 1.1f;       // seconds a spark lasts
    float speed = 520.0f;    // canvas units per second at the start
    float gravity = 620.0f;  // canvas units per second squared, downwards
    float size = 26.0f;
    engine::Icon icon = engine::Icon::Star;
    std::vector<engine::Vec4> colours{{1.0f, 0.84f, 0.2f, 1.0f},
                                      {1.0f, 0.55f, 0.15f, 1.0f},
                                      {1.0f, 0.98f, 0.8f, 1.0f},
                                      {0.45f, 0.85f, 1.0f, 1.0f}};

    // Seconds since the burst was last shown.
    float age() const { return age_; }

    void OnEnable() override;
    void Update() override;

private:
    struct Spark {
        engine::Ref<engine::RectTransform> rect;
        engine::Ref<engine::Image> image;
        engine::Vec2 velocity{0.0f};
        engine::Vec4 colour{1.0f};
        float spin = 0.0f;
    };
    void Place(Spark& spark) const;

    std::vector<Spark> sparks_;
    float age_ = 0.0f;
};

}  // namespace menu
