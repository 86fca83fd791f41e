#pragma once

#include <cstdint>

namespace engine {

class Log;

// The world's clocks. Game time follows the time scale; unscaled time and the audio clock are
// real time. Fixed steps of fixedDeltaTime are owed by scaled time, so at a time scale of 0 no
// physics runs. During a fixed step, deltaTime() reads the fixed step, as FixedUpdate expects.
class Time {
public:
    float timeScale() const { return timeScale_; }
    // Negative or non-finite scales are refused (kept at the old value) with a message.
    void SetTimeScale(float scale, Log* log = nullptr);

    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float step);
    // The longest scaled frame the game simulates; a longer hitch is cut to it.
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(float t) { maximumDeltaTime_ = t > 0.0f ? t : maximumDeltaTime_; }

    double time() const { return time_; }  // game seconds since the world began
    double unscaledTime() const { return unscaledTime_; }
    double fixedTime() const { return fixedTime_; }
    double timeSinceLevelLoad() const { return timeSinceLevelLoad_; }
    std::int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    // The audio clock: real seconds, independent of the time scale. An audio device may set it
    // from the samples it has played.
    double audioTime() const { return audioTime_; }
    void SetAudioTime(double t) { audioTime_ = t; }

    // Driven by the world's frame loop.
    void BeginFrame(float realDelta);
    bool TakeFixedStep();  // true while a fixed step is owed; enters that step
    void EndFixedSteps() { inFixedStep_ = false; }
    void LevelLoaded() { timeSinceLevelLoad_ = 0.0; }

private:
    float timeScale_ = 1.0f;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    double timeSinceLevelLoad_ = 0.0;
    double audioTime_ = 0.0;
    double fixedAccumulator_ = 0.0;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
