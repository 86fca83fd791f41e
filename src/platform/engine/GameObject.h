#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace engine {

class World;

// A named thing in a scene: a transform, a tag, a layer (0..31), an active flag and a list of
// components. Created and destroyed only through its World. It is active in the hierarchy when
// it and every parent are active; only then do its components receive hooks.
class GameObject : public Object {
public:
    GameObject(World& world, std::string name, std::uint64_t id);
    ~GameObject() override;

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    // Creation order: the order finds and hooks follow.
    std::uint64_t id() const { return id_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    // Layers outside 0..31 are refused with a message.
    void SetLayer(int layer);
    // Sets the layer of this object and of everything below it.
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Kept across scene loads (set on the root of its hierarchy).
    bool persistent() const;
    // True from Destroy until the end of the frame, when the object goes.
    bool destroyQueued() const { return destroyQueued_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    // Components of a type on this object (first, or all), in the order they were added.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its children depth-first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named handler on every component of this object that has one; false when
    // none had it. The way animation events and UI bindings reach game code.
    bool SendMessage(std::string_view handler);

private:
    friend class World;
    friend class Transform;
    friend class Component;

    void ParentChanged();
    Component* Attach(std::unique_ptr<Component> component, std::uint8_t hooks);
    template <class Visit>
    void VisitTree(bool includeInactive, Visit&& visit) const;

    World* world_;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<std::unique_ptr<Component>> components_;
    std::uint64_t id_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool persistent_ = false;
    bool inBuild_ = false;  // created inside a build scope whose hooks have not run yet
    bool destroyQueued_ = false;
    bool dead_ = false;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component), detail::OverriddenHooks<T>());
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (!c->dead_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->dead_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class Visit>
void GameObject::VisitTree(bool includeInactive, Visit&& visit) const {
    if (!includeInactive && !activeInHierarchy_) return;
    if (!visit(*this)) return;
    for (Transform* child : transform_.children())
        child->gameObject().VisitTree(includeInactive, visit);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitTree(includeInactive, [&](const GameObject& go) {
        if (found == nullptr) found = go.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitTree(includeInactive, [&](const GameObject& go) {
        for (T* t : go.GetComponents<T>())
            out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (!includeInactive && !go.activeInHierarchy()) continue;
        if (T* c = go.GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace engine
