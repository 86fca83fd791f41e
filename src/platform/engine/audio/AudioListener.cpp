/*
 * Keeps the mixer's listener list in step with the enabled state; disabling looks the mixer up
 * without creating one.
 */
#include "platform/engine/audio/AudioListener.h"

#include "platform/engine/World.h"
#include "platform/engine/audio/AudioSystem.h"

namespace engine {

void AudioListener::OnEnable() {
    AudioSystem::Of(world()).Add(this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* audio = world().FindSystem<AudioSystem>()) audio->Remove(this);
}

}  // namespace engine
