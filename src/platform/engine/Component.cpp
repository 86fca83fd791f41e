/*
 * Links a component to its world: enabling may run hooks there, and tasks and timed calls are
 * handed to the world's schedulers with this component as their owner, so they can be stopped
 * together. Named handlers stay in the component itself, in a list searched in order. The world
 * and object pointers are set on attachment, so a constructor may expose handlers but must not
 * start tasks or timed calls.
 */
#include "platform/engine/Component.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace engine {

Component::~Component() = default;

const std::string& Component::name() const {
    return gameObject_->name();
}

std::string Component::DebugName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence free as the deleter; on failure the
    // mangled name is shown.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string type = status == 0 && demangled ? demangled.get() : mangled;
    return type + " on '" + (gameObject_ != nullptr ? gameObject_->name() : "?") + "'";
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the early return, so a change made while the object is inactive or being built
    // is kept without activating anything now.
    enabled_ = enabled;
    if (dead_ || gameObject_->inBuild_ || !gameObject_->activeInHierarchy()) return;
    if (enabled)
        world().ActivateComponent(*this);
    else
        world().DeactivateComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !dead_ && gameObject_->activeInHierarchy() && !gameObject_->inBuild_;
}

TaskHandle Component::StartTask(Task task) {
    if (dead_ || !gameObject_->activeInHierarchy()) {
        world().log().Warning("a task cannot start on inactive " + DebugName());
        return {};
    }
    return world().tasks().Start(std::move(task), this);
}

void Component::StopTask(TaskHandle handle) {
    world().tasks().Stop(handle);
}
void Component::StopAllTasks() {
    world().tasks().StopOwnedBy(this);
}
bool Component::IsTaskRunning(TaskHandle handle) const {
    return world().tasks().IsRunning(handle);
}

void Component::InvokeImpl(InvokeKey key, std::function<void()> call, float delay, float interval,
                           bool repeating) {
    if (dead_) return;
    World& w = world();
    // A negative delay counts as zero: at time 10, a delay of -2 is due at 10.
    w.timedCalls().Add(this, key, std::move(call), w.time().time() + std::max(0.0f, delay),
                       interval, repeating);
}

void Component::CancelInvokeImpl(const InvokeKey* key) {
    world().timedCalls().Cancel(this, key);
}
void Component::CancelInvoke() {
    CancelInvokeImpl(nullptr);
}
bool Component::IsInvokingImpl(const InvokeKey* key) const {
    return world().timedCalls().Has(this, key);
}
bool Component::IsInvoking() const {
    return IsInvokingImpl(nullptr);
}

void Component::Expose(std::string name, std::function<void()> handler) {
    for (auto& [n, h] : handlers_) {
        if (n == name) {
            // Exposing a name again replaces its handler in place, so names stay unique and keep
            // their order.
            h = std::move(handler);
            return;
        }
    }
    handlers_.emplace_back(std::move(name), std::move(handler));
}

bool Component::HasHandler(std::string_view name) const {
    return std::any_of(handlers_.begin(), handlers_.end(),
                       [&](const auto& h) { return h.first == name; });
}

bool Component::CallHandler(std::string_view name) {
    for (const auto& [n, h] : handlers_) {
        if (n != name) continue;
        // The handler may expose more handlers: call a copy.
        std::function<void()> call = h;
        call();
        // Must leave the loop here: a handler that exposed another may have reallocated the list
        // being walked.
        return true;
    }
    return false;
}

std::vector<std::string> Component::HandlerNames() const {
    std::vector<std::string> names;
    for (const auto& h : handlers_)
        names.push_back(h.first);
    return names;
}

}  // namespace engine
