#pragma once

#include <string>

namespace desktop {

// A message the player must see before the program ends, in a window of its own on the
// desktop: standard error is out of sight for someone who started the game from a menu.
class MessageBox {
public:
    // Shows the message and waits until it is closed; false when there is no display to show
    // it on (the caller has said it on standard error too).
    static bool ShowError(const std::string& title, const std::string& message);
};

}  // namespace desktop
