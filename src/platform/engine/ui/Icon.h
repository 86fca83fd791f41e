#pragma once

#include <string_view>

namespace engine {

// The pictures the game draws in code instead of loading them: currencies, consumables, the
// rating star, the lock on closed missions, arrows, the spin wheel, the aiming marks, plain
// discs, the prize wheel's pointer and the sniper scope's view.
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
};

// The last of the icons: loops over every icon end here.
constexpr Icon kLastIcon = Icon::HitArc;

std::string_view IconName(Icon icon);

}  // namespace engine
