#pragma once

#include <span>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace scenes {

struct SceneData;

// A stand for a menu weapon window: under an object "models", one model for each weapon number
// given (in that order), each scaled to a length of one so that the showcase sizes every weapon
// to its window alike, and each switched off for the screen's code to choose. The models go
// into `models` too when it is given.
engine::GameObject* BuildWeaponStand(engine::World& world, const SceneData& data,
                                     engine::GameObject* parent, const std::string& name,
                                     std::span<const int> weapons,
                                     std::vector<engine::GameObject*>* models = nullptr);

}  // namespace scenes
