/*
 * Keeps one weapon of the list drawn and swaps it through a task that spans several frames, while
 * Update starts swaps from input and times the return from an off-hand grenade. The switching flag
 * guards the swap: SelectWeapon and the grenade press are refused while it is set. Off-hand throws
 * share flags with the grenade weapon, and until one ends Update handles neither weapon switching
 * nor another grenade press.
 */
#include "platform/shooter/WeaponManager.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/shooter/FPSMovement.h"
#include "platform/shooter/InputControl.h"
#include "platform/shooter/PlayerController.h"

namespace shooter {

namespace {
// Without a throw this long after the off-hand pull was let go, the gun comes back anyway.
constexpr float kOffhandGiveUp = 2.0f;
}  // namespace

void WeaponManager::Awake() {
    input_ = gameObject().GetComponentInParent<InputControl>(true);
    movement_ = gameObject().GetComponentInParent<FPSMovement>(true);
    player_ = gameObject().GetComponentInParent<PlayerController>(true);
}

int WeaponManager::AddWeapon(engine::GameObject& weapon, bool carried) {
    if (weapon.transform().parent() != &transform())
        weapon.transform().SetParent(&transform(), false);
    // The weapon is seen on the holder's layer: through the weapon camera, over the world.
    weapon.SetLayerRecursively(gameObject().layer());
    // The position is recorded after the parent is settled, because Place measures every lowering
    // from it in the holder's axes.
    weaponOrder.push_back(Slot{&weapon, carried, weapon.transform().localPosition()});
    return static_cast<int>(weaponOrder.size()) - 1;
}

engine::GameObject* WeaponManager::CurrentWeaponObject() const {
    if (currentWeapon < 0 || currentWeapon >= static_cast<int>(weaponOrder.size())) return nullptr;
    return weaponOrder[currentWeapon].object.Get();
}

// Searches forward with wrap-around: with three weapons and index 2 drawn, the first candidate is
// (2 + 1) % 3 = 0. With nothing drawn (-1) the search starts at index 0. The last step comes back
// to the drawn weapon itself, and if no slot qualifies, or the list is empty, the current index is
// returned unchanged.
int WeaponManager::NextWeapon() const {
    int n = static_cast<int>(weaponOrder.size());
    for (int step = 1; step <= n; ++step) {
        int i = ((currentWeapon < 0 ? -1 : currentWeapon) + step) % n;
        if (i == grenadeWeapon) continue;  // the grenade is thrown, not switched to
        if (weaponOrder[i].carried && weaponOrder[i].object) return i;
    }
    return currentWeapon;
}

void WeaponManager::Place(int index, float lowered) {
    if (index < 0 || index >= static_cast<int>(weaponOrder.size())) return;
    const Slot& slot = weaponOrder[index];
    if (engine::GameObject* go = slot.object.Get())
        go->transform().SetLocalPosition(slot.rest -
                                         engine::Vec3{0.0f, holsterDrop * lowered, 0.0f});
}

void WeaponManager::Hide(int index) {
    if (index < 0 || index >= static_cast<int>(weaponOrder.size())) return;
    Place(index, 0.0f);
    if (engine::GameObject* go = weaponOrder[index].object.Get()) go->SetActive(false);
}

// The index must already be in range. The current index and the grenade flag are set before the
// message goes out, so the weapon's handler sees itself as the drawn one.
void WeaponManager::Show(int index) {
    currentWeapon = index;
    displayingGrenade = index == grenadeWeapon && !offhandThrowActive;
    if (movement_) movement_->hideWeapon = false;
    engine::GameObject* go = weaponOrder[index].object.Get();
    if (go == nullptr) return;
    go->SetActive(true);
    go->SendMessage("InitializeWeapon");
}

bool WeaponManager::SelectWeapon(int index) {
    if (switching || index == currentWeapon) return false;
    if (index < 0 || index >= static_cast<int>(weaponOrder.size())) return false;
    if (!weaponOrder[index].carried || !weaponOrder[index].object) return false;
    if (player_ && player_->dead()) return false;
    if (!gameObject().activeInHierarchy()) return false;
    sequence_ = StartTask(SelectionSequence(index, false, false));
    return true;
}

void WeaponManager::DrawImmediately(int index) {
    if (index < 0 || index >= static_cast<int>(weaponOrder.size())) return;
    // A sequence still waiting on a frame would otherwise go on moving weapons and later show its
    // own target over this one.
    if (sequence_.valid()) StopTask(sequence_);
    for (int i = 0; i < static_cast<int>(weaponOrder.size()); ++i)
        if (i != index) Hide(i);
    switching = true;
    Place(index, 0.0f);
    Show(index);
    switching = false;
}

engine::Task WeaponManager::SelectionSequence(int index, bool quick, bool afterThrow) {
    switching = true;
    // A quick swap has a half time of zero, so both loops are skipped, no frame is waited for and
    // t / half is never evaluated. Normally, with the default 0.6 s, half is 0.3 s, and at t =
    // 0.15 the weapon is halfway down, 0.15 below its rest position.
    float half = quick ? 0.0f : switchTime * 0.5f;
    int previous = currentWeapon;
    // Lower the drawn weapon out of view, then put it away.
    for (float t = 0.0f; previous >= 0 && t < half;) {
        Place(previous, t / half);
        co_await engine::WaitNextFrame{};
        t += world().time().deltaTime();
    }
    Hide(previous);
    // The new weapon is put in its lowered place while still hidden, so that it does not flash at
    // its rest height before rising.
    Place(index, half > 0.0f ? 1.0f : 0.0f);
    // Told before its draw, so the weapon readies in its shorter after-throw time.
    if (afterThrow)
        if (engine::GameObject* go = weaponOrder[index].object.Get())
            go->SendMessage("AfterOffhandThrow");
    Show(index);
    // Raise the new one; it is ready once the sequence ends.
    for (float t = 0.0f; t < half;) {
        Place(index, 1.0f - t / half);
        co_await engine::WaitNextFrame{};
        t += world().time().deltaTime();
    }
    // The loop ends on the first frame past the half time, usually just short of the full height,
    // so the exact rest position is set here.
    Place(index, 0.0f);
    switching = false;
}

void WeaponManager::Start() {
    int first = currentWeapon;
    if (first < 0 || first >= static_cast<int>(weaponOrder.size()) || !weaponOrder[first].carried) {
        // Clearing an unusable starting index makes the search begin at the front of the list, and
        // leaves -1 as the result when nothing can be drawn.
        currentWeapon = -1;
        first = NextWeapon();
    }
    if (first >= 0) {
        DrawImmediately(first);
        return;
    }
    // Nothing to draw (no weapon is carried): none of the models may stay in view.
    for (int i = 0; i < static_cast<int>(weaponOrder.size()); ++i)
        Hide(i);
}

// Ends the off-hand state before starting the swap back, so the flags are already clear when the
// weapon is shown. The thrown flag is copied first because the sequence needs it after the reset.
// If no weapon was drawn before the throw, or it is drawn again already, no swap starts.
void WeaponManager::ReturnFromOffhand() {
    // A pull given up without a throw brings the weapon back as an ordinary draw.
    const bool thrown = grenadeThrown;
    offhandThrowActive = false;
    pullGrenadeState = false;
    grenadeThrown = false;
    offhandWait_ = 0.0f;
    int back = offhandPrevious_;
    offhandPrevious_ = -1;
    if (back >= 0 && back != currentWeapon)
        sequence_ = StartTask(SelectionSequence(back, false, thrown));
}

void WeaponManager::Update() {
    const InputControl* in = input_.Get();
    if (player_ && player_->dead()) {
        offhandThrowActive = false;
        pullGrenadeState = false;
        return;
    }
    float dt = world().time().deltaTime();
    // Two waits share one timer: the short delay once the grenade has gone, and the longer give-up
    // time when the pull has ended without a throw. While the pull is still held or the swap is
    // running, the timer stands still, so a grenade can be held as long as the player likes.
    if (offhandThrowActive) {
        if (grenadeThrown) {
            offhandWait_ += dt;
            if (offhandWait_ >= offhandReturnDelay) ReturnFromOffhand();
        } else if (!pullGrenadeState && !switching) {
            offhandWait_ += dt;
            if (offhandWait_ >= kOffhandGiveUp) ReturnFromOffhand();
        }
        return;
    }
    if (in == nullptr || dt <= 0.0f) return;
    if (in->grenadePress && grenadeWeapon >= 0 &&
        grenadeWeapon < static_cast<int>(weaponOrder.size()) && currentWeapon != grenadeWeapon &&
        !switching && (!hasGrenade || hasGrenade())) {
        // Set before the sequence starts, since Show reads it to tell an off-hand grenade from one
        // drawn as an ordinary weapon.
        offhandThrowActive = true;
        pullGrenadeState = true;
        grenadeThrown = false;
        offhandWait_ = 0.0f;
        offhandPrevious_ = currentWeapon;
        sequence_ = StartTask(SelectionSequence(grenadeWeapon, true, false));
        return;
    }
    if (in->selectNextPress) SelectWeapon(NextWeapon());
}

}  // namespace shooter
