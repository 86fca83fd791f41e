#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace menu {

// The promotion buttons for the studio's other games: button n (1..4) opens the n-th
// promotion link of the settings; its buttons call ButtonPressed1 .. ButtonPressed4.
class MoreAppsPromotionControl : public engine::Component {
public:
    MoreAppsPromotionControl();

    std::string GameA_link, GameB_link, GameC_link, GameD_link;

    // Any index but 1..4 opens nothing.
    void ButtonPressed(int index);

    void Awake() override;
};

}  // namespace menu
