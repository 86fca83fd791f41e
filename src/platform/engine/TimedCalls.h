#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

// One-shot and repeating calls after a delay in game seconds (Component::Invoke and friends,
// and World::Destroy with a delay). Unlike tasks they do not care whether their component's
// object is active; they end only when cancelled or when the component is destroyed.
class TimedCalls {
public:
    void Add(const Component* owner, InvokeKey key, std::function<void()> call, double due,
             float interval, bool repeating);
    // Cancels the owner's calls with that key, or all of them for a null key.
    void Cancel(const Component* owner, const InvokeKey* key);
    bool Has(const Component* owner, const InvokeKey* key) const;
    // Runs every call due at game time now; a repeating call runs as often as it is owed.
    void Run(double now);
    void Clear() { calls_.clear(); }
    int count() const { return static_cast<int>(calls_.size()); }

private:
    struct Call {
        const Component* owner;
        InvokeKey key;
        std::function<void()> call;
        double due;
        float interval;
        bool repeating;
        bool cancelled = false;
    };
    std::vector<Call> calls_;
    bool running_ = false;
};

}  // namespace engine
