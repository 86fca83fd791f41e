#pragma once

#include <string_view>

namespace engine {
class World;
}

namespace dev {

// The scene the program opens while the menu and mission scenes do not exist: a lit floor
// under a day sky with fog, a few turning shapes (one textured, one seen through glass), a
// warm point light and a spot, a wall the pointer paints and a walker the move stick drives,
// and a canvas with a title, a counter, icons and a button whose
// presses the counter shows. It is built from the engine's render and UI components, so it
// exercises the window, the renderer, the text path, input and automation end to end.
class DemonstrationScene {
public:
    static constexpr int kIndex = 99;
    static constexpr std::string_view kButtonHandler = "OnDemoPress";

    static void Register(engine::World& world);
};

}  // namespace dev
