#include "platform/engine/TimedCalls.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kTimeSlack = 1e-7;
// A repeating call with a tiny interval after a long hitch must not stall the frame.
constexpr int kMaxRepeatsPerFrame = 100;
}  // namespace

void TimedCalls::Add(const Component* owner, InvokeKey key, std::function<void()> call, double due,
                     float interval, bool repeating) {
    calls_.push_back({owner, key, std::move(call), due, interval, repeating});
}

void TimedCalls::Cancel(const Component* owner, const InvokeKey* key) {
    for (Call& c : calls_)
        if (c.owner == owner && (key == nullptr || c.key == *key)) c.cancelled = true;
    if (!running_)
        calls_.erase(
            std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }),
            calls_.end());
}

bool TimedCalls::Has(const Component* owner, const InvokeKey* key) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.owner == owner && (key == nullptr || c.key == *key);
    });
}

void TimedCalls::Run(double now) {
    running_ = true;
    // Calls added while running wait for the next frame.
    const size_t count = calls_.size();
    for (size_t i = 0; i < count; ++i) {
        for (int n = 0; n < kMaxRepeatsPerFrame; ++n) {
            if (calls_[i].cancelled || calls_[i].due > now + kTimeSlack) break;
            // The call may add calls (reallocating calls_): copy what it needs first.
            std::function<void()> call = calls_[i].call;
            if (!calls_[i].repeating)
                calls_[i].cancelled = true;
            else if (calls_[i].interval > 0.0f)
                calls_[i].due += calls_[i].interval;
            else
                calls_[i].due = now + 1e-6;  // no interval: once a frame
            call();
        }
    }
    running_ = false;
    calls_.erase(
        std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }),
        calls_.end());
}

}  // namespace engine
