#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace enemies {

// The "HEADSHOT" marker over a soldier killed by a head shot. It starts inactive under the
// enemy; shown, it leaves the falling body where it was, faces the player's camera (the bullet
// camera's, after a final head shot) and is gone one second of game time later. Its words are
// wider than a soldier, so it stands a little out towards the eye: at a window or on a balcony
// the wall behind him would cut off their ends.
class HeadShotTextControl : public engine::Component {
public:
    engine::Ref<engine::GameObject> BulletAnimCam;  // its transform is faced

    static constexpr float kLifetime = 1.0f;
    static constexpr float kTowardEye = 1.5f;  // metres from where it was shown

    void Hide();

    void OnEnable() override;
    void LateUpdate() override;

    // The marker's object: a quad that reads "HEADSHOT", inactive, `height` above the enemy.
    static engine::GameObject* Build(engine::World& world, engine::Transform& enemy, float height);

private:
    bool shown_ = false;
    engine::Vec3 shownAt_{0.0f};
};

}  // namespace enemies
