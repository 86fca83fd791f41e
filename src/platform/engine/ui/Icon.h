#pragma once

#include <string_view>

namespace engine {

// The pictures the game draws in code instead of loading them: currencies, consumables, the
// rating star, the lock on closed missions, arrows, the spin wheel, the aiming marks, plain
// discs, the prize wheel's pointer, the sniper scope's view and the close cross.
enum class Icon {
    None,
    Cash,
    Gold,
    Energy,
    Grenade,
    HealthKit,
    Star,
    Lock,
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown,
    Spin,
    Crosshair,
    HitMarker,
    Disc,          // a plain round disc: wheel segments (radially filled), sparks, round badges
    WheelPointer,  // a prize wheel's pointer: a round head above a point facing down
    Scope,     // the lens of a scope: clear inside a circle, reticle lines, black to the corners
    Vignette,  // the screen's edges shaded, strongest at the rim and clear in the middle
    HitArc,    // a short arc at the top of the square's circle with a point facing out
    // The mission's touch controls, each a white picture for its button's face.
    Fire,         // a target: a ring with four ticks and a dot
    Zoom,         // a telescopic sight from the side
    Reload,       // a circular arrow
    Crouch,       // a soldier down on one knee with his rifle
    Switch,       // two arrows, one each way
    Melee,        // a combat knife
    FireMode,     // three rounds side by side
    Pause,        // two bars
    Sensitivity,  // three sliders
    Ring,         // a thin ring along the square's circle: a round button's rim
    StickBase,    // a movement stick's dark round pad with its light rim and four arrows
    StickKnob,    // the stick's light round knob
    Close,        // a cross: the close button of a panel
};

// The last of the icons: loops over every icon end here.
constexpr Icon kLastIcon = Icon::Close;

std::string_view IconName(Icon icon);

}  // namespace engine
