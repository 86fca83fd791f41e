#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AutomationScript.h"
#include "platform/desktop/InputSink.h"
#include "platform/engine/System.h"

namespace engine {
class World;
}

namespace app {

// What a script acts on: the game's input path, its buttons, its pictures and its store.
class AutomationTarget {
public:
    virtual ~AutomationTarget() = default;
    // The centre, in window pixels, of the visible and interactable button bound to handler.
    virtual std::optional<engine::Vec2> FindButton(std::string_view handler) = 0;
    virtual desktop::InputSink& input() = 0;
    // False with the reason in error.
    virtual bool Screenshot(const std::string& path, std::string& error) = 0;
    virtual bool DumpStore(const std::string& path, std::string& error) = 0;
};

// Plays a parsed script at the start of each frame, before the game's own hooks, so its input
// is seen that frame exactly as a device's would be. A command that takes time (click, press,
// hold, wait, frames) lets the frame run and goes on in a later one. `wait` counts frame time,
// whatever the time scale; `hold` counts game time and fails when the game's time stands still,
// so no command waits for ever. A click finds its button in its own frame or within the next
// kClickPatienceFrames. A failing command stops the script with a message naming its line; the
// program then ends with status 2.
class ScriptRunner : public engine::System {
public:
    // The pointer id of scripted clicks, apart from the mouse (0) and fingers.
    static constexpr int kPointerId = 1 << 30;
    // The frames after its own a click waits for its button to appear.
    static constexpr int kClickPatienceFrames = 2;

    ScriptRunner(engine::World& world, AutomationTarget& target, std::string name,
                 std::vector<ScriptCommand> commands);

    void BeginFrame() override;

    bool finished() const { return next_ >= commands_.size() && phase_ == Phase::Ready; }
    // The line of the command running or next to run (0 once finished).
    int pendingLine() const;
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

private:
    enum class Phase { Ready, Seeking, Release, Waiting };

    // Runs commands until one has to wait for a later frame.
    void Advance();
    // Starts one command; false when it must wait.
    bool Begin(const ScriptCommand& c);
    // Presses the click's button; false when it is not there (yet, or for good: failed()).
    bool Click(const ScriptCommand& c);
    void Fail(const ScriptCommand& c, const std::string& problem);

    engine::World& world_;
    AutomationTarget& target_;
    std::string name_;
    std::vector<ScriptCommand> commands_;
    std::size_t next_ = 0;
    Phase phase_ = Phase::Ready;
    const ScriptCommand* current_ = nullptr;
    engine::Vec2 clickAt_{0.0f};
    double until_ = 0.0;  // game time a hold ends at, frame time a wait ends at
    int clickFramesLeft_ = 0;
    std::int64_t untilFrame_ = 0;  // frame a frames command ends at
    std::string error_;
};

}  // namespace app
