/*
 * Retypes a label's own text once, by taking it, clearing the label and handing the text to
 * TypeInto.
 */
#include "menu/TextArray1.h"

#include "menu/Typewriter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Label.h"

namespace menu {

TextArray1::TextArray1() {
    Expose("t1", &TextArray1::t1);
}

void TextArray1::Start() {
    letterPause = -1.0f;
    Invoke(&TextArray1::t1, kFirstCall);
}

void TextArray1::t1() {
    textComp = gameObject().GetComponent<engine::Label>();
    if (!textComp) return;
    // Must be read before the label is cleared, or there would be nothing to type.
    message = textComp->text;
    textComp->SetText("");
    if (gameObject().activeInHierarchy()) StartTask(TypeText());
}

engine::Task TextArray1::TypeText() {
    co_await TypeInto(textComp, message, letterPause);
}

}  // namespace menu
