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

// The flash of a purchase or a collected reward: while its object is shown, a ring of sparks
// flies out from the middle of its rect, turning and fading. The screens show the object and
// hide it again on their own timer; each showing starts the burst afresh.
class PurchaseBurst : public engine::Component {
public:
    int sparks = 14;
    engine::Icon icon = engine::Icon::Star;
    engine::Vec4 colour{1.0f, 0.82f, 0.25f, 1.0f};
    float sparkSize = 34.0f;
    // How far the sparks fly, in canvas units, and in how many seconds they fade.
    float reach = 240.0f;
    float seconds = 0.7f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    struct Spark {
        engine::Ref<engine::RectTransform> rect;
        engine::Ref<engine::Image> image;
        engine::Vec2 direction{0.0f};
        float speed = 1.0f;
    };
    void Pose(float t);

    std::vector<Spark> sparks_;
    float age_ = 0.0f;
};

}  // namespace menu
