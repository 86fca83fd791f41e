#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace desktop {

// One linked GLSL program. Sources are written once for both OpenGL 3.3 core and OpenGL ES
// 3.0: the version line and default precision are prepended here, so shader bodies use only
// what both languages share (in/out, layout locations, no geometry stages).
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the compiler's log in error.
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
