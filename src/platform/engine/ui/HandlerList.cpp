/*
 * Keeps a widget's handlers in the order added and runs them when it fires. Invoke calls an
 * entry's plain callback if it has one, and otherwise sends the entry's name to its target. The
 * name queries skip callbacks and do not check whether a target still exists.
 */
#include "platform/engine/ui/HandlerList.h"

#include "platform/engine/World.h"

namespace engine {

void HandlerList::Add(GameObject* target, std::string handler) {
    bindings_.push_back(Binding{Ref<GameObject>(target), std::move(handler), {}});
}

void HandlerList::Add(std::function<void()> callback) {
    bindings_.push_back(Binding{{}, {}, std::move(callback)});
}

void HandlerList::Clear() {
    bindings_.clear();
}

// Since the copy is walked, a binding added by a handler first runs at the next Invoke, and a
// cleared one still runs in this pass.
void HandlerList::Invoke(const Component& owner) const {
    // A handler may rebind this very widget (or destroy it at the end of the frame): walk a copy.
    const std::vector<Binding> calls = bindings_;
    for (const Binding& b : calls) {
        if (b.callback) {
            b.callback();
            continue;
        }
        GameObject* target = b.target.Get();
        if (target == nullptr) {
            owner.world().log().Warning(owner.DebugName() + ": the target of handler '" +
                                        b.handler + "' is gone");
        } else if (!target->SendMessage(b.handler)) {
            owner.world().log().Warning(owner.DebugName() + ": '" + target->name() +
                                        "' has no handler '" + b.handler + "'");
        }
    }
}

bool HandlerList::Binds(std::string_view handler) const {
    for (const Binding& b : bindings_)
        if (!b.callback && b.handler == handler) return true;
    return false;
}

// Names come in binding order; one bound twice is listed twice.
std::vector<std::string> HandlerList::handlerNames() const {
    std::vector<std::string> names;
    for (const Binding& b : bindings_)
        if (!b.callback) names.push_back(b.handler);
    return names;
}

}  // namespace engine
