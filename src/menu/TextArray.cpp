/*
 * Cycles four fixed tips through the label on its own object, with a repeating call that starts a
 * typing task.
 */
#include "menu/TextArray.h"

#include "menu/Typewriter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Label.h"

namespace menu {

TextArray::TextArray() {
    Expose("t1", &TextArray::t1);
}

void TextArray::Start() {
    text = {"Upgrade your Weapons", "Buy new weapons", "Spin every 12 hour", "Get Daily Bonus"};
    // Replaces the default of 0.1; a negative pause makes TypeInto wait a frame instead of
    // seconds.
    letterPause = -1.0f;
    InvokeRepeating(&TextArray::t1, kFirstCall, kInterval);
}

void TextArray::t1() {
    textComp = gameObject().GetComponent<engine::Label>();
    if (textComp) textComp->SetText("");
    if (i >= 0 && i <= 3) message = text[static_cast<std::size_t>(i)];
    if (gameObject().activeInHierarchy()) StartTask(TypeText());
}

engine::Task TextArray::TypeText() {
    co_await TypeInto(textComp, message, letterPause);
    // Advancing after the wait keeps an unfinished tip current; 3 wraps to 0.
    i += 1;
    if (i >= 4) i = 0;
}

}  // namespace menu
