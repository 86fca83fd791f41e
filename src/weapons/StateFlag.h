#pragma once

#include <type_traits>

namespace weapons {

// A flag the outside reads (and, with a writer, sets) by its old field name, kept in the
// owner's state instead of in a boolean of its own: reading asks the owner, setting tells it.
// It belongs to the owner it was made for, so it is neither copied nor moved.
// `Write` is a member `void (Owner::*)(bool)`, or nullptr for a flag that is only read.
template <class Owner, bool (Owner::*Read)() const, auto Write = nullptr>
class StateFlag {
public:
    explicit StateFlag(Owner& owner) : owner_(&owner) {}
    StateFlag(const StateFlag&) = delete;
    StateFlag& operator=(const StateFlag&) = delete;

    operator bool() const { return (owner_->*Read)(); }
    StateFlag& operator=(bool on) requires(!std::is_null_pointer_v<decltype(Write)>) {
        (owner_->*Write)(on);
        return *this;
    }

private:
    Owner* owner_;
};

}  // namespace weapons
