#pragma once

#include <memory>

namespace engine {

class Object;

namespace detail {
// The shared cell a Ref looks through. It outlives its target: the target clears it when it
// dies, and every Ref still holding the cell then reads null.
struct Anchor {
    Object* target = nullptr;
};
}  // namespace detail

// Base of everything a Ref can point at (game objects and components). It carries no state
// but the anchor, which is created only when the first Ref to the object is taken.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // The anchor shared by every Ref to this object.
    const std::shared_ptr<detail::Anchor>& Anchor();

    // Makes every Ref to this object read null. The world calls it when the object's destruction
    // takes effect, before the memory goes, so no Ref ever sees a half-destroyed object.
    void ClearAnchor();

private:
    std::shared_ptr<detail::Anchor> anchor_;
};

}  // namespace engine
