#include "props/CirclingFlight.h"

#include <cmath>

#include "platform/engine/World.h"

namespace props {

void CirclingFlight::Start() {
    Place();
}

void CirclingFlight::Update() {
    angle = std::fmod(angle + degreesPerSecond * world().time().deltaTime(), 360.0f);
    Place();
}

void CirclingFlight::Place() {
    const float a = glm::radians(angle);
    const engine::Vec3 out{std::cos(a), 0.0f, std::sin(a)};
    // Going anticlockwise seen from above (+x towards +z), the path runs along (-sin, 0, cos).
    const float turn = degreesPerSecond >= 0.0f ? 1.0f : -1.0f;
    const engine::Vec3 ahead = engine::Vec3{-out.z, 0.0f, out.x} * turn;
    const float yaw = glm::degrees(std::atan2(ahead.x, ahead.z));
    // The centre of the turn lies to the left when going anticlockwise: roll that way.
    transform().SetPositionAndRotation(centre + out * radius,
                                       engine::math::Euler(0.0f, yaw, bank * turn));
}

}  // namespace props
