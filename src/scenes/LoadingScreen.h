#pragma once

#include "platform/engine/GameObject.h"

namespace missions {
class LoadingController;
}

namespace scenes {

class BuiltScreen;

// The loading screen is the same in both scenes: the screen file loading.json, a backdrop
// panel (loadingPanel) holding the controller's object (LoadingCont) with the mission number,
// its three objectives, the bar, its percentage and a tip typed out letter by letter. This
// puts the controller on that object and wires it to the labels and the bar. A file without
// the object still gets a controller, on a bare object under parent, so that starting a
// mission or a restart still loads the mission scene; what the file lacks is a problem of the
// screen.
missions::LoadingController* AddLoadingController(BuiltScreen& screen, engine::GameObject* parent);

}  // namespace scenes
