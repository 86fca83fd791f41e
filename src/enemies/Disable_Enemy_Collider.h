#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace enemies {

// Switches off a soldier's collider (`radius`) while his animator plays the "Dying" state, so
// shots and the player pass through the falling body.
class Disable_Enemy_Collider : public engine::Component {
public:
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::GameObject> radius;

    void Start() override;
    void Update() override;
};

}  // namespace enemies
