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
        case Phase::Waiting: {
            bool done = current_->kind == Kind::Frames ? time.frameCount() >= untilFrame_
                                                       : time.time() + 1e-9 >= until_;
            if (!done) return;
            if (current_->kind == Kind::Hold) target_.input().SetControl(current_->control, false);
            phase_ = Phase::Ready;
            break;
        }
    }
    Advance();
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
        case Kind::Click: {
            auto at = target_.FindButton(c.text);
            if (!at) {
                Fail(c, "no visible, interactable button is bound to '" + c.text + "'");
                return false;
            }
            clickAt_ = *at;
            target_.input().Pointer(desktop::PointerPhase::Move, kPointerId, clickAt_);
            target_.input().Pointer(desktop::PointerPhase::Down, kPointerId, clickAt_);
            phase_ = Phase::Release;
            return false;
        }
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
            until_ = time.time() + c.seconds;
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
