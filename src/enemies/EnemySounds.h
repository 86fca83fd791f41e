#pragma once

#include <memory>

#include "platform/engine/Math.h"

namespace engine {
class AudioClip;
class World;
}  // namespace engine

namespace enemies {

// Plays a clip once at a point, heard from 1 to 500 units: the death and head-shot sounds.
void PlaySoundAt(engine::World& world, std::shared_ptr<const engine::AudioClip> clip,
                 const engine::Vec3& position, float volume, float spatialBlend);

}  // namespace enemies
