/*
 * Loads scene 0, the menu, when the button is pressed.
 */
#include "missions/MissionRefused.h"

#include "platform/engine/World.h"

namespace missions {

void MissionRefused::BackMenu() {
    world().scenes().LoadScene(0);
}

}  // namespace missions
