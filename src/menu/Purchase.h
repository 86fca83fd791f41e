#pragma once

#include <memory>

#include "data/ShopTable.h"

namespace engine {
class AudioClip;
class GameObject;
class World;
}  // namespace engine

// What the store and the workshop do alike when the player pays or presses a button.
namespace menu::purchase {

// Takes the price from its currency when the balance covers it (an equal balance does) and
// says so. Otherwise nothing changes and the top-up panel of the missing currency opens; a
// price the catalogue could not give buys nothing.
bool TrySpend(engine::World& world, data::Price price, engine::GameObject* cashTopUp,
              engine::GameObject* goldTopUp);

// Plays a clip through the audio source of the camera, if both are there.
void PlayThrough(engine::GameObject* camera, const std::shared_ptr<const engine::AudioClip>& clip);

}  // namespace menu::purchase
