#pragma once

#include <cstdint>
#include <map>

#include "platform/engine/Math.h"

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace touch {
class Controls;
}

namespace desktop {

// Turns SDL's keyboard, mouse, game controller and touch events into the touch-controls
// layer's device events. Which key or button does what is the layer's input map (README,
// "Controls"); this class only translates SDL's codes into the layer's names and opens game
// controllers as they are plugged in.
class InputRouter {
public:
    InputRouter() = default;
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // One event; windowWidth and windowHeight place touch fingers, which SDL reports in 0..1.
    void Handle(const SDL_Event& event, touch::Controls& controls, int windowWidth,
                int windowHeight);

private:
    std::map<std::int32_t, SDL_GameController*> pads_;
};

}  // namespace desktop
