/*
 * Gives buttons a shared tap sound: the constructor supplies a generated click, and PlayTapSound
 * plays it once, staying silent without a source or clip.
 */
#include "menu/PlayButtonTap.h"

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/GeneratedSounds.h"

namespace menu {

PlayButtonTap::PlayButtonTap() {
    Button_Tap_Sfx = engine::GeneratedSounds::ButtonClick();
    Expose("PlayTapSound", &PlayButtonTap::PlayTapSound);
}

void PlayButtonTap::PlayTapSound() {
    if (Audio_Source && Button_Tap_Sfx) Audio_Source->PlayOneShot(Button_Tap_Sfx);
}

}  // namespace menu
