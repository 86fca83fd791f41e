/*
 * Decides every frame whether the mission is being played and sets the pointer to match. `Playing`
 * only reads the controller's panels, so other code can ask it too; `Hold` passes the answer to
 * the touch controls.
 */
#include "props/CursorLockHide.h"

#include "missions/GameController.h"
#include "platform/engine/World.h"
#include "platform/touch/Controls.h"

namespace props {

namespace {
bool Showing(const engine::Ref<engine::GameObject>& object) {
    // An unset panel, or one under an inactive parent, counts as not showing.
    return object && object->activeInHierarchy();
}
}  // namespace

bool CursorLockHide::Playing(engine::World& world) {
    // The fail panel needs no look of its own: the controls go before it shows.
    const missions::GameController* gc = missions::GameController::Find(world);
    if (gc == nullptr || !Showing(gc->InGameUI)) return false;
    for (const auto* panel : {&gc->tapStart, &gc->pausePanell, &gc->sensPanel, &gc->rateU,
                              &gc->winPanel, &gc->coming_soon_panel, &gc->LoadingBG})
        if (Showing(*panel)) return false;
    return true;
}

void CursorLockHide::Start() {
    // Only hides the pointer; whether it is locked is left to the first `Update`.
    if (touch::Controls* controls = touch::Controls::Of(world()))
        controls->SetPointerVisible(false);
}

void CursorLockHide::Update() {
    Hold(Playing(world()));
}

void CursorLockHide::OnDisable() {
    Hold(false);
}

void CursorLockHide::Hold(bool held) {
    touch::Controls* controls = touch::Controls::Of(world());
    if (controls == nullptr) return;
    // Lock and visibility change together, so a locked pointer is never left showing by this call.
    controls->SetPointerLocked(held);
    controls->SetPointerVisible(!held);
}

}  // namespace props
