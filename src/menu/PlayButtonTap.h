#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace menu {

// The tap sound of the menu's buttons whose own handler plays none (the confirmations'
// "no", the collect buttons, the rating stars, the promotion links): they call PlayTapSound.
class PlayButtonTap : public engine::Component {
public:
    PlayButtonTap();

    std::shared_ptr<const engine::AudioClip> Button_Tap_Sfx;
    engine::Ref<engine::AudioSource> Audio_Source;

    void PlayTapSound();
};

}  // namespace menu
