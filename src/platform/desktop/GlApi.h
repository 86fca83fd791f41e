#pragma once

#include <string>

namespace desktop {

// Which OpenGL the window's context speaks. Desktop is OpenGL 3.3 core; Es3 is OpenGL ES 3.0,
// what phones have, asked for through EGL. The renderer draws the same frames on either.
enum class GlApi {
    Desktop,
    Es3,
};

// What the context current on this thread speaks; needs a current context.
GlApi CurrentGlApi();

// The errors the current context has recorded since last asked, by name ("GL_INVALID_ENUM,
// GL_INVALID_OPERATION"), and clears them; empty when there were none. A call that exists on
// one kind of context and not the other, or takes other values there, shows up here.
std::string TakeGlErrors();

// The window's own byte order (blue, green, red, alpha): llvmpipe copies a texture into the
// window row by row only from that order. Desktop GL always has it; OpenGL ES only through the
// EXT_texture_format_BGRA8888 extension, so HasWindowOrder asks the current context for it.
bool HasWindowOrder();
// The pixel format of a texture in the window's order.
unsigned WindowOrderFormat();
// Its internal format: unsized on desktop GL (the format then picks the order), the same
// format on OpenGL ES (the extension's rule).
int WindowOrderInternalFormat();

}  // namespace desktop
