#pragma once

#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"

namespace engine {
class Label;
}

namespace menu {

// The menu's tips ticker: every 3 s it types the next of four tips into its own label, a
// character every other frame. A tip only gives way to the next once it has been typed to the
// end; while the label is hidden the ticker clears it but neither types nor moves on.
class TextArray : public engine::Component {
public:
    static constexpr float kFirstCall = 0.1f;
    static constexpr float kInterval = 3.0f;

    TextArray();

    float letterPause = 0.1f;
    std::string message;
    engine::Ref<engine::Label> textComp;
    std::array<std::string, 4> text;
    int i = 0;

    void t1();

    void Start() override;

private:
    engine::Task TypeText();
};

}  // namespace menu
