#pragma once

#include <type_traits>

#include "platform/engine/Object.h"

namespace engine {

// A non-owning handle to a game object or component, for fields kept across frames (the
// references a scene wires up between its objects). It reads as null once its target has been
// destroyed, so a stale reference is a null check, never a dangling pointer.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target != nullptr) anchor_ = static_cast<Object*>(target)->Anchor();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    // The target, or nullptr when none was set or it has been destroyed.
    T* Get() const {
        if (!anchor_ || anchor_->target == nullptr) return nullptr;
        return static_cast<T*>(static_cast<Object*>(anchor_->target));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset() { anchor_.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    std::shared_ptr<detail::Anchor> anchor_;
};

}  // namespace engine
