/*
 * Decides how a weapon's state changes, as a pure function of the current state and one event.
 * Next keeps nothing between calls: the caller stores the returned state and carries out the
 * returned effect. Pose changes only on Lower and Raise and activity only on the other events, so
 * a reload can run on through a sprint. The name functions turn the enumerators into text.
 */
#include "weapons/WeaponState.h"

namespace weapons {

WeaponTransition Next(WeaponState from, WeaponEvent event) {
    using A = Activity;
    // The result starts as a copy of the old state with no effect, so a case that assigns nothing
    // leaves the weapon as it was.
    WeaponTransition t{from, WeaponEffect::None};
    A& next = t.next.activity;
    const A now = from.activity;
    switch (event) {
        case WeaponEvent::Lower:
            t.next.pose = Pose::Sprinting;
            break;
        case WeaponEvent::Raise:
            // Raising a weapon that is already raised gives no effect, so the recovery wait is not
            // asked for again.
            if (from.pose == Pose::Sprinting) t.effect = WeaponEffect::Recover;
            t.next.pose = Pose::Raised;
            break;
        case WeaponEvent::Shot:
            // A burst, a blow and a pull in progress go on through their own shots.
            if (now == A::Ready || now == A::Firing || now == A::Throwing) next = A::Firing;
            break;
        case WeaponEvent::ShotSettled:
            if (now == A::Firing) next = A::Ready;
            break;
        case WeaponEvent::BurstStart:
            if (now == A::Ready || now == A::Firing) next = A::Burst;
            break;
        case WeaponEvent::BurstEnd:
            if (now == A::Burst) next = A::Ready;
            // The count is cleared even when no burst was running: during a reload this event
            // keeps Reloading but still returns the effect.
            t.effect = WeaponEffect::ClearBurstCount;
            break;
        case WeaponEvent::ReloadStart:
            // A blow stops a reload and no reload starts during one.
            if (now == A::Melee) break;
            // Any activity other than a blow gives way, including a burst or a pulled grenade.
            next = A::Reloading;
            t.effect = WeaponEffect::ClearBurstCount;
            break;
        case WeaponEvent::ReloadEnd:
            if (now == A::Reloading) next = A::Ready;
            break;
        case WeaponEvent::PullStart:
            if (now != A::Melee) next = A::Pulling;
            break;
        case WeaponEvent::Release:
            if (now == A::Pulling) next = A::Released;
            break;
        case WeaponEvent::ThrowDue:
            if (now == A::Released) next = A::Throwing;
            break;
        case WeaponEvent::PullCancel:
            // A throw already due is not taken back: it goes at the next shot.
            if (now == A::Pulling || now == A::Released) next = A::Ready;
            break;
        case WeaponEvent::MeleeStart:
            // A blow interrupts every activity. A ReloadEnd or BurstEnd arriving afterwards no
            // longer finds its own activity and leaves Melee in place.
            next = A::Melee;
            break;
        case WeaponEvent::MeleeEnd:
            if (now == A::Melee) next = A::Ready;
            break;
        case WeaponEvent::FireModeSwitch:
            // A reload, a pull or a blow carries on through the switch, though the burst count is
            // cleared in every case.
            if (now == A::Burst || now == A::Throwing) next = A::Ready;
            t.effect = WeaponEffect::ClearBurstCount;
            break;
    }
    return t;
}

const char* ActivityName(Activity activity) {
    switch (activity) {
        case Activity::Ready:
            return "Ready";
        case Activity::Firing:
            return "Firing";
        case Activity::Burst:
            return "Burst";
        case Activity::Reloading:
            return "Reloading";
        case Activity::Pulling:
            return "Pulling";
        case Activity::Released:
            return "Released";
        case Activity::Throwing:
            return "Throwing";
        case Activity::Melee:
            return "Melee";
    }
    // Reached only by a value outside the enumerators. With no default case in the switch,
    // compilers can warn when a new enumerator lacks a name.
    return "?";
}

const char* EventName(WeaponEvent event) {
    switch (event) {
        case WeaponEvent::Lower:
            return "Lower";
        case WeaponEvent::Raise:
            return "Raise";
        case WeaponEvent::Shot:
            return "Shot";
        case WeaponEvent::ShotSettled:
            return "ShotSettled";
        case WeaponEvent::BurstStart:
            return "BurstStart";
        case WeaponEvent::BurstEnd:
            return "BurstEnd";
        case WeaponEvent::ReloadStart:
            return "ReloadStart";
        case WeaponEvent::ReloadEnd:
            return "ReloadEnd";
        case WeaponEvent::PullStart:
            return "PullStart";
        case WeaponEvent::Release:
            return "Release";
        case WeaponEvent::ThrowDue:
            return "ThrowDue";
        case WeaponEvent::PullCancel:
            return "PullCancel";
        case WeaponEvent::MeleeStart:
            return "MeleeStart";
        case WeaponEvent::MeleeEnd:
            return "MeleeEnd";
        case WeaponEvent::FireModeSwitch:
            return "FireModeSwitch";
    }
    return "?";
}

}  // namespace weapons
