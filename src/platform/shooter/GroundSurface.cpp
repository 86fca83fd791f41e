/*
 * Gives each footing a lowercase name, as a view of a string literal that stays valid for the
 * whole run.
 */
#include "platform/shooter/GroundSurface.h"

namespace shooter {

std::string_view FootingName(Footing footing) {
    switch (footing) {
        case Footing::Hard:
            return "hard";
        case Footing::Metal:
            return "metal";
        case Footing::Wood:
            return "wood";
        case Footing::Dirt:
            return "dirt";
        case Footing::Grass:
            return "grass";
    }
    // Reached only by a value outside the enumerators.
    return "hard";
}

}  // namespace shooter
