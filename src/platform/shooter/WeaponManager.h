#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"

namespace engine {
class GameObject;
}

namespace shooter {

class FPSMovement;
class InputControl;
class PlayerController;

// The player's weapons: the list of weapon objects (children of the weapon holder), which of
// them the player carries, and the one drawn. Drawing goes through the selection sequence: the
// drawn weapon is lowered for half the switch time and put away, the next is shown, told
// `InitializeWeapon` (a handler on the weapon object) exactly once, and raised for the other
// half. The switching flag holds for the whole sequence; weapons do not fire or reload then.
//
// The grenade may be thrown off-hand: a grenade press while another weapon is drawn swaps to
// the grenade at once with the pull flag set (the grenade weapon pulls while the grenade input
// is held and throws on release), and once the grenade weapon reports the throw the previous
// weapon comes back, told `AfterOffhandThrow` (a handler on the weapon object) just before its
// `InitializeWeapon`, since a gun lowered only for a throw is quicker to ready.
class WeaponManager : public engine::Component {
public:
    struct Slot {
        engine::Ref<engine::GameObject> object;
        bool carried = true;      // the player has it with him; switching skips the others
        engine::Vec3 rest{0.0f};  // its local position when raised
    };
    std::vector<Slot> weaponOrder;
    int currentWeapon = -1;    // index into weaponOrder of the drawn weapon, -1 for none
    float switchTime = 0.6f;   // seconds the whole selection sequence takes
    float holsterDrop = 0.3f;  // how far the weapon is lowered out of view

    bool switching = false;         // the selection sequence is running
    float sprintSwitchTime = 0.0f;  // game time the drawn weapon last went into or out of sprint

    // --- grenades ---
    int grenadeWeapon = -1;          // the grenade's index in weaponOrder, -1 for none
    bool pullGrenadeState = false;   // the player asked for an off-hand grenade
    bool displayingGrenade = false;  // the grenade weapon is drawn as an ordinary weapon
    bool offhandThrowActive = false;
    bool grenadeThrown = false;       // set by the grenade weapon when the grenade has gone
    float offhandReturnDelay = 0.3f;  // seconds after the throw before the gun comes back
    // Whether a grenade is left; unset means the grenade weapon's own business.
    std::function<bool()> hasGrenade;

    // --- shared with the weapons ---
    engine::Ref<engine::GameObject> ammoGuiObj;  // the ammunition display
    engine::Vec4 shadeColor{0.45f, 0.45f, 0.45f, 1.0f};
    engine::Ref<engine::GameObject> sunLightObj;  // the sun, for shading the weapons
    engine::Vec4 waterMuzzFlashColor{0.3f, 0.45f, 0.6f, 0.5f};

    // Adds a weapon object (a child of this object) to the end of the list; returns its index.
    int AddWeapon(engine::GameObject& weapon, bool carried = true);
    engine::GameObject* CurrentWeaponObject() const;
    // Starts the selection sequence towards the weapon at index; false when it cannot
    // (switching already, not carried, out of range, the same weapon, the player down).
    bool SelectWeapon(int index);
    // The next carried weapon after the drawn one (the weapon-switch button).
    int NextWeapon() const;
    // Draws a weapon at once, without the sequence (the first weapon of a mission).
    void DrawImmediately(int index);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Task SelectionSequence(int index, bool quick, bool afterThrow);
    void Show(int index);
    void Hide(int index);
    void Place(int index, float lowered);
    void ReturnFromOffhand();

    engine::Ref<InputControl> input_;
    engine::Ref<FPSMovement> movement_;
    engine::Ref<PlayerController> player_;
    engine::TaskHandle sequence_;
    engine::Vec3 restPosition_{0.0f};
    int offhandPrevious_ = -1;
    float offhandWait_ = 0.0f;  // seconds since the off-hand pull was let go without a throw
};

}  // namespace shooter
