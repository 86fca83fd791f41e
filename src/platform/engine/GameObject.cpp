/*
 * Keeps an object's own state and tells its world when the tag, layer, active flag, parent or
 * component list changes. Tag, active flag and component list are updated before the world is
 * called, so it sees the new state. Messages by name go the other way, down to the components'
 * handlers.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name, std::uint64_t id)
    : world_(&world), transform_(*this), name_(std::move(name)), id_(id) {}

GameObject::~GameObject() {
    // Components go first, while their object is still whole.
    components_.clear();
}

void GameObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    world_->TagChanged(*this, old);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        world_->log().Error("layer " + std::to_string(layer) + " of '" + name_ +
                            "' is outside 0..31; it stays " + std::to_string(layer_));
        return;
    }
    // The epoch moves only on a real change, so setting the same layer again costs nothing.
    if (layer != layer_) ++world_->layerEpoch_;
    layer_ = layer;
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* child : transform_.children())
        child->gameObject().SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    world_->RefreshActivation(*this);
}

bool GameObject::persistent() const {
    // Only the root's flag counts; one set on a child has no effect while it has a parent.
    const Transform* t = &transform_;
    while (t->parent() != nullptr)
        t = t->parent();
    return t->gameObject().persistent_;
}

bool GameObject::SendMessage(std::string_view handler) {
    // Targets are gathered before any call, because a handler that adds a component may reallocate
    // components_.
    std::vector<Component*> targets;
    for (const auto& c : components_)
        if (!c->dead_ && c->HasHandler(handler)) targets.push_back(c.get());
    for (Component* c : targets)
        c->CallHandler(handler);
    return !targets.empty();
}

void GameObject::ParentChanged() {
    world_->RefreshActivation(*this);
}

Component* GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t hooks) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->transform_ = &transform_;
    raw->world_ = world_;
    components_.push_back(std::move(component));
    world_->Attached(*raw, hooks);
    return raw;
}

}  // namespace engine
