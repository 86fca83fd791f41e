#pragma once

#include <chrono>

#include "platform/engine/Engine.h"

namespace testing_support {

struct TestWorldOptions {
    float frameTime = 1.0f / 60.0f;
    std::uint64_t seed = 12345;
    // 2026-01-01 12:00:00 UTC, with the local zone at UTC.
    engine::Clock::TimePoint clock = engine::Clock::TimePoint(std::chrono::seconds(1767268800));
};

// A world for tests: a fixed frame time, a set wall clock at UTC, a seeded generator, and a log
// that keeps its messages for inspection instead of printing them.
class TestWorld : public engine::World {
public:
    explicit TestWorld(TestWorldOptions options = {});

    float frameTime() const { return frameTime_; }
    void StepFrames(int n);
    // Steps whole frames until at least this much real time has passed.
    void StepSeconds(double seconds);
    // Loads a registered scene and runs the frame that performs the load.
    void LoadSceneNow(int index);

    const std::vector<std::string>& messages() const { return messages_; }
    bool Logged(std::string_view fragment) const;

private:
    float frameTime_;
    std::vector<std::string> messages_;
};

}  // namespace testing_support
