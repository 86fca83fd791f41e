#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// What a suspended task waits for. Set by the awaitables below, read by the scheduler.
enum class WaitKind : std::uint8_t { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Until };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;
    std::function<bool()> until;
};

// A timed sequence written as a C++20 coroutine:
//
//     engine::Task winPanelScene() { panel->SetActive(true); co_await WaitSeconds(2); ... }
//
// started with Component::StartTask, which runs it at once up to its first wait. A task may
// co_await another Task, which then runs inside it to completion. A task does nothing until it
// is started and is destroyed with its scheduler entry.
class [[nodiscard]] Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        WaitRequest wait;
        Handle parent;           // the task awaiting this one, if any
        Handle* leaf = nullptr;  // where the root keeps the innermost running task
        Handle rootLeaf;         // that slot, used when this is the root
        std::exception_ptr error;

        Task get_return_object() { return Task{Handle::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                promise_type& p = h.promise();
                if (p.parent) {
                    *p.leaf = p.parent;
                    return p.parent;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

    // Awaiting a task runs it inside the awaiting one; its failure passes on to the awaiter.
    struct Awaiter {
        Handle child;
        bool await_ready() noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle awaiting) noexcept {
            promise_type& c = child.promise();
            c.parent = awaiting;
            c.leaf = awaiting.promise().leaf;
            *c.leaf = child;
            return child;
        }
        void await_resume() {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{handle_}; }

private:
    explicit Task(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
template <WaitKind Kind>
struct TimedWait {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept { h.promise().wait = {Kind, seconds, {}}; }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of game time: slowed by the time scale, stopped while it is 0.
struct WaitSeconds : detail::TimedWait<WaitKind::GameSeconds> {
    explicit WaitSeconds(double s) : TimedWait{s} {}
};
// Waits this many seconds of real time, whatever the time scale.
struct WaitRealSeconds : detail::TimedWait<WaitKind::RealSeconds> {
    explicit WaitRealSeconds(double s) : TimedWait{s} {}
};
// Resumes in the next frame's task phase, after Update.
struct WaitNextFrame : detail::TimedWait<WaitKind::NextFrame> {};
// Resumes after this frame's render, before deferred destroys and scene loads.
struct WaitEndOfFrame : detail::TimedWait<WaitKind::EndOfFrame> {};
// Resumes in the first task phase (from this frame on) in which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(Task::Handle h) const noexcept {
        h.promise().wait = {WaitKind::Until, 0.0, condition};
    }
    void await_resume() const noexcept {}
};

// Names a running task for StopTask. A default handle names none.
struct TaskHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    bool valid() const { return generation != 0; }
    friend bool operator==(const TaskHandle&, const TaskHandle&) = default;
};

}  // namespace engine
