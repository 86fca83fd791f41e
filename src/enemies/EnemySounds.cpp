/*
 * Starts a clip at a world point, then sets pitch, blend and hearing range on the source of the
 * object that call returns; with no object or no source, the tuning is skipped.
 */
#include "enemies/EnemySounds.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/audio/AudioSource.h"

namespace enemies {

void PlaySoundAt(engine::World& world, std::shared_ptr<const engine::AudioClip> clip,
                 const engine::Vec3& position, float volume, float spatialBlend) {
    engine::GameObject* player =
        engine::AudioSource::PlayClipAtPoint(world, std::move(clip), position, volume);
    if (player == nullptr) return;
    if (auto* source = player->GetComponent<engine::AudioSource>()) {
        source->SetSpatialBlend(spatialBlend);
        source->SetPitch(1.0f);
        source->SetMinDistance(1.0f);
        source->SetMaxDistance(500.0f);
    }
}

}  // namespace enemies
