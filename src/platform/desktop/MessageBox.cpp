#include "platform/desktop/MessageBox.h"

#include <SDL.h>

namespace desktop {

bool MessageBox::ShowError(const std::string& title, const std::string& message) {
    // SDL shows this without being initialised, on whatever display the video driver reaches.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(),
                                    nullptr) == 0;
}

}  // namespace desktop
