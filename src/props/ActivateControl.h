#pragma once

#include "platform/engine/Component.h"

namespace props {

// On a prop that belongs to the first mission only (its hint signs): in any other mission the
// prop switches itself off when it starts, before it is ever drawn.
class ActivateControl : public engine::Component {
public:
    void Start() override;
};

}  // namespace props
