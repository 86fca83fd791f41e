/*
 * Sets up an engine world whose time, log and store are under the test's control, then drives it
 * in frames of one fixed length.
 */
#include "TestWorld.h"

#include <cmath>

namespace testing_support {

TestWorld::TestWorld(TestWorldOptions options)
    : engine::World(engine::WorldOptions{options.seed}), frameTime_(options.frameTime) {
    clock().Set(options.clock);
    clock().SetUtcOffset(std::chrono::minutes(0));
    // Set before the store is added, so that what is logged during its setup is kept too.
    log().SetSink([this](engine::LogLevel, std::string_view m) { messages_.emplace_back(m); });
    if (!options.store) return;
    storeFile_ = options.storeFile;
    if (storeFile_.empty()) {
        tempDir_ = std::make_unique<TempDir>();
        if (tempDir_->path().empty()) {
            // storeFile_ stays empty on this path, as no file backs the store.
            log().Error("no temporary folder for the test's store; it is kept in memory");
            store_ = &AddSystem<engine::Preferences>(*this);
            return;
        }
        storeFile_ = *tempDir_ / "progress.db";
    }
    store_ = &AddSystem<engine::Preferences>(*this, storeFile_, options.storeOptions);
}

TestWorld::~TestWorld() {
    // The store closes its file before its folder goes.
    Shutdown();
}

void TestWorld::StepFrames(int n) {
    for (int i = 0; i < n; ++i)
        Step(frameTime_);
}

void TestWorld::StepSeconds(double seconds) {
    // Rounds up to whole frames: at 1/60 s, 0.51 s takes 31. The 1e-6 absorbs division error just
    // above a whole number.
    int frames = static_cast<int>(std::ceil(seconds / frameTime_ - 1e-6));
    StepFrames(frames);
}

void TestWorld::LoadSceneNow(int index) {
    scenes().LoadScene(index);
    Step(frameTime_);
}

bool TestWorld::Logged(std::string_view fragment) const {
    for (const auto& m : messages_)
        if (m.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace testing_support
