/*
 * Carries calls between a mission's components through one object per world. Registration pairs
 * each callback with a reference to its owner, and a report passes through `Dispatch`, which calls
 * the listeners in the order they registered. The mission number is tied to its setter in the same
 * way.
 */
#include "play/MissionEvents.h"

#include <algorithm>
#include <utility>

#include "platform/engine/World.h"

namespace play {

MissionEvents& MissionEvents::Of(engine::World& world) {
    return world.Shared<MissionEvents>();
}

void MissionEvents::OnKillReported(engine::Component& owner, KillListener listener) {
    kill_.push_back({engine::Ref<engine::Component>(&owner), std::move(listener)});
}

void MissionEvents::OnAmmoChanged(engine::Component& owner, AmmoListener listener) {
    ammo_.push_back({engine::Ref<engine::Component>(&owner), std::move(listener)});
}

// Listeners of destroyed components are dropped first. The calls go to a copy, so a listener
// that registers another leaves this round intact.
template <class Call, class... Args>
void MissionEvents::Dispatch(std::vector<Listener<Call>>& listeners, const Args&... args) {
    std::erase_if(listeners, [](const Listener<Call>& l) { return !l.owner; });
    const std::vector<Listener<Call>> round = listeners;
    // The owner is tested again here because an earlier call in this round may have destroyed it.
    for (const Listener<Call>& l : round)
        if (l.owner) l.call(args...);
}

void MissionEvents::ReportKill() {
    Dispatch(kill_);
}

void MissionEvents::ReportAmmo(const Ammo& ammo) {
    Dispatch(ammo_, ammo);
}

void MissionEvents::SetMission(engine::Component& controller, int mission) {
    missionOwner_ = &controller;
    mission_ = mission;
}

int MissionEvents::mission() const {
    // `mission_` is not cleared when the controller goes; the emptied reference is what makes this
    // read 0.
    return missionOwner_ ? mission_ : 0;
}

}  // namespace play
