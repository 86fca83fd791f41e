#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Task.h"

namespace engine {

class GameObject;
class Transform;
class World;
// Physics event payloads, defined with the physics.
struct Collision;
class Collider;
struct ControllerColliderHit;

// Identifies a timed call for CancelInvoke and IsInvoking: the method it calls.
struct InvokeKey {
    std::array<unsigned char, 16> bytes{};
    bool operator==(const InvokeKey&) const = default;

    template <class T>
    static InvokeKey Of(void (T::*method)()) {
        static_assert(sizeof(method) <= sizeof(bytes));
        InvokeKey key;
        std::memcpy(key.bytes.data(), &method, sizeof(method));
        return key;
    }
};

// A piece of behaviour on a game object. The world calls the hooks in this order:
//   Awake       once, when the object is first active (after the whole scene or prefab is built)
//   OnEnable    each time the component becomes active and enabled
//   Start       once, before its first FixedUpdate or Update, after every Awake of its batch
//   FixedUpdate each fixed step;  Update and LateUpdate each frame, while active and enabled
//   OnDisable   each time it stops being active and enabled (also before OnDestroy)
//   OnDestroy   once, when its destruction takes effect at the end of the frame
// Only hooks a class overrides cost anything per frame: the world lists a component for
// FixedUpdate, Update and LateUpdate only when its class defines them.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    // Inline through pointers kept since the component was attached: every Update of every
    // component reaches for these.
    Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }
    const std::string& name() const;
    // "Type on 'object'", for messages.
    std::string DebugName() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit&) {}

    // Tasks belong to this component: they stop when its object is deactivated or it is
    // destroyed, but not when it is merely disabled. Starting one on an inactive object is
    // refused with a message.
    TaskHandle StartTask(Task task);
    void StopTask(TaskHandle handle);
    void StopAllTasks();
    bool IsTaskRunning(TaskHandle handle) const;

    // One-shot and repeating calls of a method of this component after a delay in game
    // seconds. They keep running while the object is inactive and end with the component.
    template <class T>
    void Invoke(void (T::*method)(), float delay);
    template <class T>
    void InvokeRepeating(void (T::*method)(), float delay, float interval);
    template <class T>
    void CancelInvoke(void (T::*method)());
    void CancelInvoke();
    template <class T>
    bool IsInvoking(void (T::*method)()) const;
    bool IsInvoking() const;

    // Handlers by name: what buttons, animation events and messages call. A component exposes
    // its public no-argument operations under their own names.
    template <class T>
    void Expose(std::string name, void (T::*method)());
    void Expose(std::string name, std::function<void()> handler);
    bool HasHandler(std::string_view name) const;
    // Calls the handler; false when this component has none of that name.
    bool CallHandler(std::string_view name);
    std::vector<std::string> HandlerNames() const;

private:
    friend class World;
    friend class GameObject;
    friend class TaskScheduler;

    void InvokeImpl(InvokeKey key, std::function<void()> call, float delay, float interval,
                    bool repeating);
    void CancelInvokeImpl(const InvokeKey* key);
    bool IsInvokingImpl(const InvokeKey* key) const;

    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;
    World* world_ = nullptr;
    std::vector<std::pair<std::string, std::function<void()>>> handlers_;
    std::uint64_t order_ = 0;  // global add order: the order hooks run in
    int taskCount_ = 0;
    std::uint8_t hooks_ = 0;  // which per-frame hooks the class overrides
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    bool dead_ = false;
};

namespace detail {
enum HookBits : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };

// A class overrides a hook when &T::Hook no longer names Component's own.
template <class T>
constexpr std::uint8_t OverriddenHooks() {
    std::uint8_t bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        bits |= kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) bits |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        bits |= kLateUpdate;
    return bits;
}
}  // namespace detail

template <class T>
void Component::Invoke(void (T::*method)(), float delay) {
    T* self = static_cast<T*>(this);
    InvokeImpl(
        InvokeKey::Of(method), [self, method] { (self->*method)(); }, delay, 0.0f, false);
}

template <class T>
void Component::InvokeRepeating(void (T::*method)(), float delay, float interval) {
    T* self = static_cast<T*>(this);
    InvokeImpl(
        InvokeKey::Of(method), [self, method] { (self->*method)(); }, delay, interval, true);
}

template <class T>
void Component::CancelInvoke(void (T::*method)()) {
    InvokeKey key = InvokeKey::Of(method);
    CancelInvokeImpl(&key);
}

template <class T>
bool Component::IsInvoking(void (T::*method)()) const {
    InvokeKey key = InvokeKey::Of(method);
    return IsInvokingImpl(&key);
}

template <class T>
void Component::Expose(std::string name, void (T::*method)()) {
    T* self = static_cast<T*>(this);
    Expose(std::move(name), [self, method] { (self->*method)(); });
}

}  // namespace engine
