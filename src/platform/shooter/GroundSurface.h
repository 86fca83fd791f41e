#pragma once

#include <string_view>

#include "platform/engine/Component.h"

namespace shooter {

// What a piece of ground sounds like underfoot.
enum class Footing { Hard, Metal, Wood, Dirt, Grass };
inline constexpr int kFootings = 5;

std::string_view FootingName(Footing footing);

// Marks a solid of the world with the footing its surface gives (a steel deck rings, sand
// crunches); the player's footsteps ask the ground under his feet for it. Ground without one
// is hard: a street, a floor, a roof.
class GroundSurface : public engine::Component {
public:
    Footing footing = Footing::Hard;
};

}  // namespace shooter
