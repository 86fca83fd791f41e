/*
 * Reveals a text in a label as a task spread over frames, appending to what the label already
 * shows.
 */
#include "menu/Typewriter.h"

#include "platform/engine/ui/Label.h"

namespace menu {

engine::Task TypeInto(engine::Ref<engine::Label> label, std::string message, float pause) {
    std::size_t at = 0;
    while (at < message.size()) {
        std::size_t next = at + 1;
        // Bytes of the form 10xxxxxx continue a character, so a two-byte "é" moves next on by 2.
        while (next < message.size() && (static_cast<unsigned char>(message[next]) & 0xC0) == 0x80)
            ++next;
        if (label) label->SetText(label->text + message.substr(at, next - at));
        at = next;
        co_await engine::WaitNextFrame{};
        if (pause < 0.0f)
            co_await engine::WaitNextFrame{};
        else
            co_await engine::WaitSeconds(pause);
    }
}

}  // namespace menu
