/*
 * Looks up the mission controller and the rotor's audio source once at start, then sets the
 * source's mute from the panels every frame. Both are held as references and checked on each use,
 * so the component does nothing while either is missing.
 */
#include "props/HeliSoundControl.h"

#include "missions/GameController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/audio/AudioSource.h"

namespace props {

namespace {
bool Open(const engine::Ref<engine::GameObject>& panel) {
    // A panel that is unset or hidden by an inactive parent counts as closed.
    return panel && panel->activeInHierarchy();
}
}  // namespace

// Without either link the rotor would simply never fall silent; say so once, with the fix.
void HeliSoundControl::Start() {
    gameController = missions::GameController::Find(world());
    audioSource = GetComponent<engine::AudioSource>();
    // At most one warning is given: a missing source is reported first, as the controller would
    // not matter without it.
    if (!audioSource)
        world().log().Warning(DebugName() +
                              ": no audio source on this object, so there is no rotor to silence; "
                              "add the rotor's audio source beside this component");
    else if (!gameController)
        world().log().Warning(DebugName() +
                              ": no mission controller (tag \"canvas1\") in this scene, so the "
                              "rotor stays loud under the pause and rating panels; build the "
                              "helicopter into the mission scene");
}

void HeliSoundControl::Update() {
    engine::AudioSource* source = audioSource.Get();
    missions::GameController* gc = gameController.Get();
    if (source == nullptr || gc == nullptr) return;
    // Written every frame, so the sound returns by itself once both panels are closed, and a mute
    // set elsewhere on this source is overwritten.
    source->SetMute(Open(gc->pausePanell) || Open(gc->rateU));
}

}  // namespace props
