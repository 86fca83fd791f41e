#pragma once

#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"

namespace engine {
class Label;
}

namespace menu {

// Types message into the label one character at a time: each character, then a frame, then
// `pause` seconds (a pause below zero ends at the next frame). A character is a whole UTF-8
// sequence, so a letter is never shown half-written.
engine::Task TypeInto(engine::Ref<engine::Label> label, std::string message, float pause);

}  // namespace menu
