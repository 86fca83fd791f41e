#pragma once

namespace engine {
class World;
}

namespace dev {

// The kit's demonstration yard: a walled square with crates for cover, a sniper on a tower, a
// patrol and a post, barrels, a mine and a weapon pickup, and the player with the yard's
// rifle and grenades. A scene builder for any scene index; nothing of the game is in it.
void BuildDemoYard(engine::World& world);

}  // namespace dev
