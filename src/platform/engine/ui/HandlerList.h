#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace engine {

class Component;

// What a widget calls when it fires: handlers bound by name on target objects (the way a scene
// wires a button to `OnPlay`), and plain callbacks added in code. A named handler reaches every
// component of its target that exposes it; a binding whose target is gone or has no such
// handler is a scene fault, reported with the widget's name and skipped.
class HandlerList {
public:
    void Add(GameObject* target, std::string handler);
    void Add(std::function<void()> callback);
    void Clear();

    // Calls every binding in the order added; `owner` names the widget in messages.
    void Invoke(const Component& owner) const;
    bool Binds(std::string_view handler) const;
    std::vector<std::string> handlerNames() const;
    bool empty() const { return bindings_.empty(); }

private:
    struct Binding {
        Ref<GameObject> target;
        std::string handler;
        std::function<void()> callback;
    };
    std::vector<Binding> bindings_;
};

}  // namespace engine
