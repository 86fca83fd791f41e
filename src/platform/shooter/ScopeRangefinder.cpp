/*
 * Stores one ray's result for the accessors each frame, then writes it to the label if there is
 * one.
 */
#include "platform/shooter/ScopeRangefinder.h"

#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/ui/Label.h"

namespace shooter {

void ScopeRangefinder::LateUpdate() {
    const engine::GameObject* camera = eye.Get();
    // Without an eye the last reading and its text stay.
    if (camera == nullptr) return;
    const engine::Transform& from = camera->transform();
    const engine::RaycastHit hit =
        engine::PhysicsWorld::Of(world()).Raycast(from.position(), from.forward(), maxRange, mask);
    inReach_ = hit.hit;
    range_ = hit.hit ? hit.distance : 0.0f;
    onTarget_ = hit.hit && hit.collider != nullptr && hit.collider->layer() == targetLayer;
    engine::Label* label = readout.Get();
    if (label == nullptr) return;
    // Rounded for display only: 135.6 shows as "136 m" while range_ keeps the fraction.
    label->SetText(inReach_ ? std::to_string(std::lround(range_)) + " m" : "--- m");
    label->color = onTarget_ ? targetColor : color;
}

}  // namespace shooter
