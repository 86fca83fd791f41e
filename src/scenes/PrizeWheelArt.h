#pragma once

#include <vector>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace scenes {

// The face of a prize wheel, drawn into its widget from the wheel's prize list: one coloured
// slice a segment, segment i centred i x `anglePerItem` degrees clockwise from the top (so a
// turn of the wheel by that much brings it under the pointer), each with its prize's icon and
// amount, white dividers and pegs between the slices.
class PrizeWheelArt {
public:
    static void Draw(engine::World& world, engine::GameObject& wheel,
                     const std::vector<int>& prizes);
};

}  // namespace scenes
