#pragma once

#include "platform/engine/Component.h"
#include "platform/shooter/Damageable.h"

namespace shooter {

// Glass, crates and bottles: enough damage breaks it into a few fragments that fall and are
// cleared away after a while, and the object itself goes.
class Breakable : public engine::Component, public Damageable {
public:
    float hitPoints = 20.0f;
    int fragments = 6;
    float fragmentStayTime = 6.0f;
    bool broken() const { return broken_; }
    void ApplyDamage(const DamageInfo& info) override;

private:
    bool broken_ = false;
};

}  // namespace shooter
