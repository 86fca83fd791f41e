#include "platform/desktop/GlProgram.h"

#include <epoxy/gl.h>

namespace desktop {

namespace {

// The version line is the one difference between the two languages that a shader cannot
// carry itself. The precision lines are needed by ES (its fragment shaders have no default
// float precision, and no shader has one for shadow, 3D or array samplers) and are accepted and
// ignored by desktop GLSL. The closing #line makes a compiler's line numbers count from the
// body's first line on either.
constexpr std::string_view kPrecision =
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp samplerCube;\n"
    "precision highp sampler3D;\n"
    "precision highp sampler2DArray;\n"
    "precision highp sampler2DShadow;\n"
    "precision highp samplerCubeShadow;\n"
    "precision highp sampler2DArrayShadow;\n"
    "#line 1\n";

unsigned Compile(GLenum stage, std::string_view preamble, std::string_view body, std::string& log) {
    unsigned shader = glCreateShader(stage);
    std::string source = std::string(preamble) + std::string(body);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buffer[2048];
        glGetShaderInfoLog(shader, sizeof buffer, nullptr, buffer);
        log = buffer;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::string GlProgram::Preamble(GlApi api) {
    return std::string(api == GlApi::Es3 ? "#version 300 es\n" : "#version 330 core\n") +
           std::string(kPrecision);
}

GlProgram::~GlProgram() {
    if (program_ != 0) glDeleteProgram(program_);
}

bool GlProgram::Build(std::string_view name, std::string_view vertexBody,
                      std::string_view fragmentBody, std::string& error) {
    std::string log;
    const std::string preamble = Preamble(CurrentGlApi());
    unsigned vs = Compile(GL_VERTEX_SHADER, preamble, vertexBody, log);
    if (vs == 0) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    unsigned fs = Compile(GL_FRAGMENT_SHADER, preamble, fragmentBody, log);
    if (fs == 0) {
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buffer[2048];
        glGetProgramInfoLog(program_, sizeof buffer, nullptr, buffer);
        error = std::string(name) + " link: " + buffer;
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    return true;
}

void GlProgram::Use() const {
    glUseProgram(program_);
}

int GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    int location = glGetUniformLocation(program_, name);
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace desktop
