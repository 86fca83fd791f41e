#pragma once

namespace scenes {

struct MenuContext;

// Builds the weapon store (data/screens/store.json) and the upgrade workshop (workshop.json)
// into the menu, puts their controllers on the screens' roots, writes the catalogue's names and
// prices onto the cards, stands a turning model behind every weapon window, and points the
// hub's and the briefing's store and workshop references at them.
void InstallShop(MenuContext& context);

}  // namespace scenes
