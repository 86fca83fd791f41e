#pragma once

#include <cstdint>

#include "autoplay/MissionOutcome.h"
#include "platform/engine/System.h"

namespace engine {
class World;
}

namespace autoplay {

// Watches one mission being played and writes down what it gave, for the balance report. It
// makes no decisions and the bot never asks it anything, so it may read what a player cannot
// see: the store's keys, the mission controller's panels and the weapons' shot counts.
//
// The mission counts from the first frame its controller has set up; the result is the frame
// the win or fail panel comes up (or the limit of game time passes). A won mission is watched
// a little longer, until the panel has revealed its stars, so the store holds everything the
// win wrote when the outcome is taken.
class MissionRecorder : public engine::System {
public:
    // The recorder of mission n, started before its scene loads: the balances it measures
    // earnings against are read now.
    MissionRecorder(engine::World& world, int mission, double timeLimitSeconds);

    // True once the outcome is final: the run may end the mission.
    bool finished() const { return finished_; }
    const MissionOutcome& outcome() const { return outcome_; }

    void EndFrame() override;

private:
    void CountShots();
    void NoteWeapons();
    void Finish();

    engine::World& world_;
    double timeLimit_;
    MissionOutcome outcome_;
    bool started_ = false;
    bool resultSeen_ = false;
    bool finished_ = false;
    bool lastKillSeen_ = false;
    double startedAt_ = 0.0;
    double resultAt_ = 0.0;
    int cashBefore_ = 0;
    int goldBefore_ = 0;
    int kitsBefore_ = 0;
    int grenadesBefore_ = 0;
};

}  // namespace autoplay
