/*
 * Creates an object's anchor on first demand and empties it when the object dies or is cleared
 * earlier.
 */
#include "platform/engine/Object.h"

namespace engine {

Object::~Object() {
    ClearAnchor();
}

void Object::ClearAnchor() {
    // An empty anchor is made even if no Ref exists, so a later Anchor() call finds it and cannot
    // point a new Ref at the dying object.
    if (!anchor_) anchor_ = std::make_shared<detail::Anchor>();
    anchor_->target = nullptr;
}

const std::shared_ptr<detail::Anchor>& Object::Anchor() {
    if (!anchor_) {
        anchor_ = std::make_shared<detail::Anchor>();
        anchor_->target = this;
    }
    return anchor_;
}

}  // namespace engine
