#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class World;
}

namespace play {

// What the components of a running mission tell each other without knowing each other: an
// enemy reports that his death has been counted, the drawn weapon what its magazine holds, and
// the mission's controller, which answers both, which mission it plays. The world keeps one, so
// every test world has its own; a listener lives as long as the component that registered it.
//
// The counts themselves stay in the progress store (`EnemyKilled`, `TotalEnemies`,
// `FinalBulletFired`), which every component may read; this only carries the calls that used to
// go straight to the controller.
class MissionEvents {
public:
    // What the drawn weapon holds: its magazine, and the spare rounds it reloads from (none for
    // a weapon that does not reload).
    struct Ammo {
        int bulletsLeft = 0;
        int bulletsPerClip = 0;
        std::optional<int> spare;
    };
    using KillListener = std::function<void()>;
    using AmmoListener = std::function<void(const Ammo&)>;

    static MissionEvents& Of(engine::World& world);

    void OnKillReported(engine::Component& owner, KillListener listener);
    void OnAmmoChanged(engine::Component& owner, AmmoListener listener);

    // An enemy's death has just been added to `EnemyKilled`.
    void ReportKill();
    // The drawn weapon's ammunition has changed.
    void ReportAmmo(const Ammo& ammo);

    // The mission number the controller plays (its test switch or `LevelCount`, put right),
    // set when it starts; 0 while no living controller has set one.
    void SetMission(engine::Component& controller, int mission);
    int mission() const;

private:
    template <class Call>
    struct Listener {
        engine::Ref<engine::Component> owner;
        Call call;
    };
    template <class Call, class... Args>
    static void Dispatch(std::vector<Listener<Call>>& listeners, const Args&... args);

    std::vector<Listener<KillListener>> kill_;
    std::vector<Listener<AmmoListener>> ammo_;
    engine::Ref<engine::Component> missionOwner_;
    int mission_ = 0;
};

}  // namespace play
