#pragma once

#include "platform/engine/Component.h"

namespace missions {

// The screen shown instead of a mission whose data the content checker refused: the message
// says what is wrong, and its one button goes back to the menu.
class MissionRefused : public engine::Component {
public:
    MissionRefused() { Expose("BackMenu", &MissionRefused::BackMenu); }

    void BackMenu();
};

}  // namespace missions
