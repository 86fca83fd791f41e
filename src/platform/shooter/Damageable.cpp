/*
 * Climbs from a struck object through its transform parents until a component turns out to take
 * damage.
 */
#include "platform/shooter/Damageable.h"

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace shooter {

Damageable* FindDamageable(engine::GameObject& object) {
    for (engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        for (engine::Component* c : t->gameObject().GetComponents<engine::Component>()) {
            // A disabled component is passed over, so a parent's may answer instead.
            if (!c->enabled()) continue;
            // Damageable does not derive from Component, so this casts across to a sibling base.
            if (auto* d = dynamic_cast<Damageable*>(c)) return d;
        }
    }
    return nullptr;
}

}  // namespace shooter
