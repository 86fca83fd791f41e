#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace engine {
class AudioClip;
class Label;
class World;
}  // namespace engine

namespace progress {
class ProgressStore;
}

// Small things every menu screen does: show and hide panels that may not be wired (a panel of
// a screen that has not been built yet is simply not there), drive a panel's "panel"
// animation, play a sound through the main camera and write a count from the store.
namespace menu::ui {

void Show(const engine::Ref<engine::GameObject>& object, bool shown);
bool Shown(const engine::Ref<engine::GameObject>& object);
// Sets the panel's "panel" animation parameter: false opens it, true plays its closing,
// which hides it. A panel without the animation is shown or hidden at once.
void AnimatePanel(const engine::Ref<engine::GameObject>& panel, bool close);
// The main camera (tag "MainCamera"), for screens that keep it as `cam`.
engine::GameObject* FindMainCamera(engine::World& world);
// Plays a clip once on the camera's sound source; nothing without either.
void PlayOn(const engine::Ref<engine::GameObject>& cam,
            const std::shared_ptr<const engine::AudioClip>& clip);
// Writes a stored whole number into a label as plain decimal digits.
void WriteCount(const engine::Ref<engine::Label>& label, const progress::ProgressStore& store,
                std::string_view key);
// Swaps the two equipped weapon slots, as the hub and the briefing both offer: the numbers
// last seen in the slots (kept in primary and secondary, which a slot outside 1..10 leaves
// as they were) are written back crosswise.
void SwapWeaponSlots(progress::ProgressStore& store, int& primary, int& secondary);

}  // namespace menu::ui
