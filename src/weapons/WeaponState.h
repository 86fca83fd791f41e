#pragma once

#include <cstdint>

namespace weapons {

// What a carried weapon is doing. One thing at a time: a burst, a reload, a grenade's pull and
// throw and a quick blow exclude each other, and each ends in Ready (or Firing, after a shot).
enum class Activity : std::uint8_t {
    Ready,      // raised or lowered, nothing under way
    Firing,     // a shot went off in the last fifth of a second
    Burst,      // the shots of one trigger press are going out
    Reloading,  // the magazine is being filled
    Pulling,    // the pin is out; the throw gathers strength while the trigger is held
    Released,   // let go: the throwing motion plays before the grenade leaves the hand
    Throwing,   // the throw is due at the next shot
    Melee,      // a quick blow with the weapon
};

// How the weapon is carried. Sprinting lowers it so it cannot shoot; a reload the movement
// allows while sprinting, a quick blow and an off-hand pull go on in either pose, so the pose
// is a second coordinate of the state rather than one more activity.
enum class Pose : std::uint8_t { Raised, Sprinting };

// What happens to the weapon in a tick.
enum class WeaponEvent : std::uint8_t {
    Lower,          // the movement puts the weapon into the sprint pose
    Raise,          // ... or takes it out of it
    Shot,           // a shot or a blow passed the gate
    ShotSettled,    // no shot for the shooting flag's lifetime, or the trigger only clicked
    BurstStart,     // a trigger press starts a burst that may go out
    BurstEnd,       // the burst is complete, or something keeps it from going on
    ReloadStart,    // the reload's motion has begun
    ReloadEnd,      // the reload filled the magazine, or was stopped or cut short
    PullStart,      // the trigger pulled the pin
    Release,        // the trigger was let go after a long enough pull
    ThrowDue,       // the throwing motion is over
    PullCancel,     // the weapon manager, a draw or hiding the weapon dropped the pull
    MeleeStart,     // a quick blow begins
    MeleeEnd,       // the blow's time is over
    FireModeSwitch  // the fire mode changes: a burst or a pending throw is dropped
};

// What the weapon does on a transition, besides being in its new state.
enum class WeaponEffect : std::uint8_t {
    None,
    Recover,          // out of the sprint pose: the first shot waits the recovery time
    ClearBurstCount,  // the shots of the burst are counted from 0 again
};

struct WeaponState {
    Activity activity = Activity::Ready;
    Pose pose = Pose::Raised;

    bool operator==(const WeaponState&) const = default;
};

struct WeaponTransition {
    WeaponState next;
    WeaponEffect effect = WeaponEffect::None;
};

// In state `from`, on `event`: the state to go to and what to do. Events that do not apply to
// the state leave it as it is.
WeaponTransition Next(WeaponState from, WeaponEvent event);

const char* ActivityName(Activity activity);
const char* EventName(WeaponEvent event);

}  // namespace weapons
