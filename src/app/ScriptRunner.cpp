#include "app/ScriptRunner.h"

#include "platform/engine/World.h"

namespace app {

using Kind = ScriptCommand::Kind;

ScriptRunner::ScriptRunner(engine::World& world, AutomationTarget& target, std::string name,
                           std::vector<ScriptCommand> commands)
    : world_(world), target_(target), name_(std::move(name)), commands_(std::move(commands)) {}

void ScriptRunner::Fail(const ScriptCommand& c, const std::string& problem) {
    error_ = name_ + ":" + std::to_string(c.line) + ": " + problem;
    next_ = commands_.size();
    phase_ = Phase::Ready;
    world_.Quit();
}

int ScriptRunner::pendingLine() const {
    if (phase_ != Phase::Ready && current_ != nullptr) return current_->line;
    return next_ < commands_.size() ? commands_[next_].line : 0;
}

void ScriptRunner::BeginFrame() {
    if (failed()) return;
    const engine::Time& time = world_.time();
    switch (phase_) {
        case Phase::Ready:
            break;
        case Phase::Release:
            // The second half of a click or a press: let go one frame after pressing.
            if (current_->kind == Kind::Click)
                target_.input().Pointer(desktop::PointerPhase::Up, kPointerId, clickAt_);
            else
                target_.input().SetControl(current_->control, false);
            phase_ = Phase::Ready;
            return;  // the release has this frame to itself
        case Phase::Seeking:
            if (!Click(*current_)) return;
            phase_ = Phase::Release;
            return;
        case Phase::Waiting: {
            const Kind kind = current_->kind;
            bool done = kind == Kind::Frames ? time.frameCount() >= untilFrame_
                        : kind == Kind::Wait ? time.unscaledTime() + 1e-9 >= until_
                                             : time.time() + 1e-9 >= until_;
            if (!done && kind == Kind::Hold && time.timeScale() == 0.0f) {
                // Game time stands still: the hold would never end.
                target_.input().SetControl(current_->control, false);
                Fail(*current_,
                     "hold cannot end while the game's time stands still (time scale 0); "
                     "wait counts frame time whatever the time scale");
                return;
            }
            if (!done) return;
            if (kind == Kind::Hold) target_.input().SetControl(current_->control, false);
            phase_ = Phase::Ready;
            break;
        }
    }
    Advance();
}

bool ScriptRunner::Click(const ScriptCommand& c) {
    auto at = target_.FindButton(c.text);
    if (!at) {
        // A scene loaded at the end of a frame starts in the next one, and a panel its start-up
        // opens appears at the end of that: the button gets those frames to come.
        if (clickFramesLeft_-- > 0) {
            phase_ = Phase::Seeking;
            return false;
        }
        Fail(c, "no visible, interactable button is bound to '" + c.text + "'");
        return false;
    }
    clickAt_ = *at;
    target_.input().Pointer(desktop::PointerPhase::Move, kPointerId, clickAt_);
    target_.input().Pointer(desktop::PointerPhase::Down, kPointerId, clickAt_);
    return true;
}

void ScriptRunner::Advance() {
    while (next_ < commands_.size() && !failed()) {
        const ScriptCommand& c = commands_[next_++];
        current_ = &c;
        if (!Begin(c)) return;
    }
}

bool ScriptRunner::Begin(const ScriptCommand& c) {
    const engine::Time& time = world_.time();
    std::string error;
    switch (c.kind) {
        case Kind::Click:
            clickFramesLeft_ = kClickPatienceFrames;
            if (Click(c)) phase_ = Phase::Release;
            return false;
        case Kind::Press:
            target_.input().SetControl(c.control, true);
            phase_ = Phase::Release;
            return false;
        case Kind::Hold:
            target_.input().SetControl(c.control, true);
            until_ = time.time() + c.seconds;
            phase_ = Phase::Waiting;
            return false;
        case Kind::Move:
            target_.input().SetMove(c.amount);
            return true;
        case Kind::Look:
            target_.input().AddLook(c.amount);
            return true;
        case Kind::Wait:
            // Frame time, not game time: a paused game (time scale 0) must not hold a script.
            until_ = time.unscaledTime() + c.seconds;
            phase_ = Phase::Waiting;
            return false;
        case Kind::Frames:
            if (c.frames == 0) return true;
            // BeginFrame runs before the frame counts itself, so N frames have passed when
            // the count has grown by N.
            untilFrame_ = time.frameCount() + c.frames;
            phase_ = Phase::Waiting;
            return false;
        case Kind::Screenshot:
            if (!target_.Screenshot(c.text, error)) Fail(c, error);
            return !failed();
        case Kind::StoreDump:
            if (!target_.DumpStore(c.text, error)) Fail(c, error);
            return !failed();
        case Kind::Quit:
            world_.Quit();
            next_ = commands_.size();
            return false;
    }
    return true;
}

}  // namespace app
