/*
 * Answers questions about the OpenGL context current on the calling thread and keeps nothing
 * between calls, so the answers follow a change of context.
 */
#include "platform/desktop/GlApi.h"

#include <epoxy/gl.h>

#include <string_view>

namespace desktop {

GlApi CurrentGlApi() {
    return epoxy_is_desktop_gl() ? GlApi::Desktop : GlApi::Es3;
}

std::string TakeGlErrors() {
    std::string errors;
    // A lost context reports an error forever; a bound keeps this from spinning on one.
    for (int i = 0; i < 32; ++i) {
        // Each call hands back one recorded error and clears it, so it takes a loop to empty them
        // all.
        const GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        const char* name = e == GL_INVALID_ENUM        ? "GL_INVALID_ENUM"
                           : e == GL_INVALID_VALUE     ? "GL_INVALID_VALUE"
                           : e == GL_INVALID_OPERATION ? "GL_INVALID_OPERATION"
                           : e == GL_INVALID_FRAMEBUFFER_OPERATION
                               ? "GL_INVALID_FRAMEBUFFER_OPERATION"
                           : e == GL_OUT_OF_MEMORY ? "GL_OUT_OF_MEMORY"
                                                   : nullptr;
        if (!errors.empty()) errors += ", ";
        // A code without a name here is given by number, such as "GL error 1287".
        errors += name != nullptr ? name : "GL error " + std::to_string(e);
    }
    return errors;
}

bool HasWindowOrder() {
    if (CurrentGlApi() == GlApi::Desktop) return true;
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    // Extensions are listed one by one and compared whole, so a longer name that merely contains
    // this one does not match.
    for (GLint i = 0; i < count; ++i) {
        const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i));
        if (name != nullptr && std::string_view(name) == "GL_EXT_texture_format_BGRA8888")
            return true;
    }
    return false;
}

unsigned WindowOrderFormat() {
    return GL_BGRA_EXT;
}

int WindowOrderInternalFormat() {
    return CurrentGlApi() == GlApi::Desktop ? GL_RGBA : GL_BGRA_EXT;
}

}  // namespace desktop
