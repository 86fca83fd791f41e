#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/desktop/GlApi.h"

namespace desktop {

// One linked GLSL program. Sources are written once for both OpenGL 3.3 core and OpenGL ES
// 3.0: the version line and the default precisions for the current context's language are
// prepended here, so shader bodies use only what GLSL 3.30 and GLSL ES 3.00 share (in/out,
// layout locations on attributes and outputs, no implicit int-to-float conversion, no geometry
// stages). GL_ES is defined on ES only, for the rare line that must differ.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // What goes before every shader body on a context of that kind.
    static std::string Preamble(GlApi api);

    // Compiles and links for the current context; false with the compiler's log in error.
    bool Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
               std::string& error);
    void Use() const;
    unsigned id() const { return program_; }
    // Uniform location by name, looked up once; -1 for an unused name.
    int Uniform(const char* name);

private:
    unsigned program_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace desktop
