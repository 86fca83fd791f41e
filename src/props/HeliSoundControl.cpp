#include "props/HeliSoundControl.h"

#include "missions/GameController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/audio/AudioSource.h"

namespace props {

namespace {
bool Open(const engine::Ref<engine::GameObject>& panel) {
    return panel && panel->activeInHierarchy();
}
}  // namespace

void HeliSoundControl::Start() {
    _Gamecontroller = missions::GameController::Find(world());
    _AudioSource = GetComponent<engine::AudioSource>();
}

void HeliSoundControl::Update() {
    engine::AudioSource* source = _AudioSource.Get();
    missions::GameController* gc = _Gamecontroller.Get();
    if (source == nullptr || gc == nullptr) return;
    source->SetMute(Open(gc->pausePanell) || Open(gc->rateU));
}

}  // namespace props
