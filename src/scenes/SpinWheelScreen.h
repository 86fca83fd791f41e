#pragma once

namespace scenes {

struct MenuContext;

// The spin wheel's screen (data/screens/spin.json) with the wheel's segments drawn from its
// prize list, and the hub's spinPanel pointing at it.
void InstallSpinWheel(MenuContext& context);

}  // namespace scenes
