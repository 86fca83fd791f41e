#pragma once

#include <string>

#include "platform/engine/GameObject.h"

namespace missions {
class LoadingController;
}

namespace scenes {

class UiBuilder;

// The loading screen's layout, the same in both scenes: the mission number, its three
// objectives, the bar and its percentage, filling the parent, with the controller on it.
// Built inactive: switching it on starts the load.
missions::LoadingController* BuildLoadingScreen(UiBuilder& ui, engine::GameObject* parent,
                                                std::string name);

}  // namespace scenes
