#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"

namespace engine {
class Label;
}

namespace menu {

// A label that types itself out once, a character every other frame, shortly after it starts.
class TextArray1 : public engine::Component {
public:
    static constexpr float kFirstCall = 0.1f;

    TextArray1();

    float letterPause = 0.1f;
    std::string message;
    engine::Ref<engine::Label> textComp;

    void t1();

    void Start() override;

private:
    engine::Task TypeText();
};

}  // namespace menu
