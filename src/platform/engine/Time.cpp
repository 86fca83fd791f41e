/*
 * Advances several clocks from one real frame delta. BeginFrame cuts and scales that delta for
 * game time, and the same scaled amount is owed to physics, which a loop over TakeFixedStep pays
 * off one step at a time.
 */
#include "platform/engine/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Log.h"

namespace engine {

void Time::SetTimeScale(float scale, Log* log) {
    if (!std::isfinite(scale) || scale < 0.0f) {
        if (log != nullptr)
            log->Error("time scale " + std::to_string(scale) + " refused; it stays " +
                       std::to_string(timeScale_));
        return;
    }
    timeScale_ = scale;
}

void Time::SetFixedDeltaTime(float step) {
    if (std::isfinite(step) && step > 0.0f) fixedDeltaTime_ = step;
}

void Time::BeginFrame(float realDelta) {
    if (!std::isfinite(realDelta) || realDelta < 0.0f) realDelta = 0.0f;
    ++frameCount_;
    unscaledDeltaTime_ = realDelta;
    unscaledTime_ += realDelta;
    audioTime_ += realDelta;
    // A 0.5 s hitch at scale 1 moves time_ by 0.333 s but unscaledTime_ by the full 0.5 s.
    deltaTime_ = std::min(realDelta, maximumDeltaTime_) * timeScale_;
    time_ += deltaTime_;
    timeSinceLevelLoad_ += deltaTime_;
    fixedAccumulator_ += deltaTime_;
}

bool Time::TakeFixedStep() {
    // The same slack as the task waits: fifty 0.02 s steps must fit in one scaled second.
    if (fixedAccumulator_ + 1e-7 < fixedDeltaTime_) {
        inFixedStep_ = false;
        return false;
    }
    // The remainder carries over: 0.333 s owed gives 16 steps of 0.02 s and leaves about 0.013 s.
    fixedAccumulator_ -= fixedDeltaTime_;
    fixedTime_ += fixedDeltaTime_;
    inFixedStep_ = true;
    return true;
}

}  // namespace engine
