// The OpenGL ES 3.0 context a phone has, made on this machine through EGL, and what the front
// end may use on it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "ForeignLeaks.h"
#include "platform/desktop/GlApi.h"
#include "platform/desktop/GlProgram.h"
#include "platform/desktop/Window.h"

namespace {

using desktop::GlApi;

std::unique_ptr<desktop::Window> OpenWindow(GlApi api, std::string& error) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Mesa offers ES 3.2; held at 3.0, anything newer a phone may lack fails here.
    setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
    desktop::WindowOptions options;
    options.width = 64;
    options.height = 64;
    options.vsync = false;
    options.gl = api;
    auto window = desktop::Window::Create(options, error);
    if (window) desktop_testing::KeepGraphicsLibrariesLoaded();
    return window;
}

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
out vec3 vUvw;
void main() {
    vUvw = aPosition * 0.5 + 0.5;
    gl_Position = vec4(aPosition, 1.0);
}
)";

// Every sampler kind the renderer has or is to have: the colour and shadow maps, cube and
// array maps, and a 3D noise volume.
constexpr const char* kEverySampler = R"(
in vec3 vUvw;
uniform sampler2D uColor;
uniform sampler2DShadow uShadow;
uniform samplerCube uCube;
uniform sampler3D uVolume;
uniform sampler2DArray uLayers;
uniform samplerCubeShadow uCubeShadow;
uniform sampler2DArrayShadow uLayerShadow;
out vec4 fragColor;
void main() {
    float lit = texture(uShadow, vUvw) + texture(uCubeShadow, vec4(vUvw, 0.5)) +
                texture(uLayerShadow, vec4(vUvw, 0.5));
    fragColor = texture(uColor, vUvw.xy) * lit + texture(uCube, vUvw) +
                texture(uVolume, vUvw) + texture(uLayers, vUvw);
}
)";

// Desktop GLSL turns an int into a float where one is wanted; GLSL ES does not.
constexpr const char* kImplicitConversion = R"(
out vec4 fragColor;
void main() {
    float one = 1;
    fragColor = vec4(one);
}
)";

TEST(GlesContext, EachContextIsTheKindAskedForAndHoldsItsLanguagesRules) {
    struct Case {
        GlApi api;
        const char* versionStart;
        bool convertsImplicitly;
    };
    for (const Case& c :
         {Case{GlApi::Desktop, "", true}, Case{GlApi::Es3, "OpenGL ES 3.0", false}}) {
        SCOPED_TRACE(c.api == GlApi::Es3 ? "es3" : "desktop");
        std::string error;
        auto window = OpenWindow(c.api, error);
        ASSERT_NE(window, nullptr) << error;
        EXPECT_EQ(window->api(), c.api);
        EXPECT_EQ(desktop::CurrentGlApi(), c.api);
        EXPECT_EQ(window->glVersion().rfind(c.versionStart, 0), 0u) << window->glVersion();

        desktop::GlProgram samplers;
        EXPECT_TRUE(samplers.Build("samplers", kVertex, kEverySampler, error)) << error;
        desktop::GlProgram conversion;
        error.clear();
        EXPECT_EQ(conversion.Build("conversion", kVertex, kImplicitConversion, error),
                  c.convertsImplicitly)
            << error;
        if (!c.convertsImplicitly) {
            // The message names the program and points at the body's own line.
            EXPECT_NE(error.find("conversion fragment shader"), std::string::npos) << error;
            EXPECT_NE(error.find("0:4("), std::string::npos) << error;
        }
        EXPECT_EQ(desktop::TakeGlErrors(), "");
    }
}

// A whole-window triangle that reads a shadow map at uRef and the smallest copy of a
// mip-mapped texture.
constexpr const char* kWholeWindow = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";
constexpr const char* kShadowAndMips = R"(
in vec2 vUv;
uniform sampler2DShadow uShadow;
uniform sampler2D uStripes;
uniform float uRef;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uShadow, vec3(vUv, uRef)), textureLod(uStripes, vUv, 16.0).g, 0.0,
                     1.0);
}
)";

// The texture kinds a lit world needs, made as the renderer makes them, on both contexts: a
// depth texture drawn into through a depth-only frame buffer and read with comparison and
// linear filtering (a shadow map), and a colour texture of an odd size, repeating, with its
// smaller copies made by the driver (a tiled surface).
TEST(GlesContext, ShadowMapsAndMipMappedTexturesWorkOnBothContexts) {
    constexpr int kSize = 64;
    for (GlApi api : {GlApi::Desktop, GlApi::Es3}) {
        SCOPED_TRACE(api == GlApi::Es3 ? "es3" : "desktop");
        std::string error;
        auto window = OpenWindow(api, error);
        ASSERT_NE(window, nullptr) << error;

        GLuint depth = 0, framebuffer = 0, stripes = 0, vao = 0;
        glGenTextures(1, &depth);
        glBindTexture(GL_TEXTURE_2D, depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        // Near occluders on the left half of the map, far ones on the right.
        glEnable(GL_SCISSOR_TEST);
        glViewport(0, 0, kSize, kSize);
        glScissor(0, 0, kSize / 2, kSize);
        glClearDepthf(0.25f);
        glClear(GL_DEPTH_BUFFER_BIT);
        glScissor(kSize / 2, 0, kSize / 2, kSize);
        glClearDepthf(0.75f);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        glClearDepthf(1.0f);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);

        // 90 by 30 texels of green stripes on every other column: their smallest copy is the
        // mean, half green.
        std::vector<std::uint8_t> texels(90 * 30 * 4);
        for (std::size_t i = 0; i < texels.size(); i += 4) {
            texels[i + 1] = (i / 4) % 2 == 0 ? 255 : 0;
            texels[i + 3] = 255;
        }
        glActiveTexture(GL_TEXTURE1);
        glGenTextures(1, &stripes);
        glBindTexture(GL_TEXTURE_2D, stripes);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 90, 30, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texels.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, depth);

        desktop::GlProgram program;
        ASSERT_TRUE(program.Build("shadow and mips", kWholeWindow, kShadowAndMips, error)) << error;
        program.Use();
        glUniform1i(program.Uniform("uShadow"), 0);
        glUniform1i(program.Uniform("uStripes"), 1);
        glUniform1f(program.Uniform("uRef"), 0.5f);
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glDisable(GL_DEPTH_TEST);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        std::uint8_t left[4] = {}, right[4] = {};
        glReadPixels(kSize / 8, kSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, left);
        glReadPixels(kSize * 7 / 8, kSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, right);
        EXPECT_EQ(int(left[0]), 0) << "a point behind a near occluder is in shadow";
        EXPECT_EQ(int(right[0]), 255) << "a point before a far occluder is lit";
        EXPECT_NEAR(int(left[1]), 128, 8) << "the smallest copy is the stripes' mean";
        EXPECT_EQ(desktop::TakeGlErrors(), "");
        glDeleteVertexArrays(1, &vao);
        glDeleteTextures(1, &stripes);
        glDeleteTextures(1, &depth);
        glDeleteFramebuffers(1, &framebuffer);
    }
}

std::set<std::string> NamesIn(const char* path, const std::regex& name) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    const std::string text(std::istreambuf_iterator<char>(in), {});
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), name);
         it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

// Every GL function and constant the front end names is one OpenGL ES 3.0 has, so no desktop-only
// call (polygon modes, BGRA uploads, reading textures back, border colours) hides in a path
// that a frame test happens not to reach. A GL name is one the loader knows; the ES 3.0 header
// is the list of those allowed, and beyond it only an extension's names, in a file that asks
// the context for that extension by name.
TEST(GlesContext, EveryGlNameTheFrontEndUsesIsInOpenGlEs30) {
    const std::map<std::string, std::string> extensionOf = {
        {"GL_BGRA_EXT", "GL_EXT_texture_format_BGRA8888"},
    };
    const std::regex name(R"(\b(gl[A-Z][A-Za-z0-9]*|GL_[A-Z0-9_]+)\b)");
    const std::set<std::string> es3 = NamesIn(FS_GLES3_HEADER, name);
    const std::set<std::string> loader = NamesIn(FS_EPOXY_HEADER, name);
    ASSERT_GT(es3.count("glDrawElementsInstanced"), 0u) << "not the ES 3.0 header";
    ASSERT_EQ(es3.count("glPolygonMode"), 0u) << "not the ES 3.0 header";
    ASSERT_GT(loader.count("glPolygonMode"), 0u) << "not the loader's header";

    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(FS_DESKTOP_SOURCES)) {
        const auto extension = entry.path().extension();
        if (extension != ".cpp" && extension != ".h") continue;
        ++files;
        std::ifstream in(entry.path());
        const std::string text(std::istreambuf_iterator<char>(in), {});
        std::istringstream lines(text);
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            // Comments may name what is not to be used.
            line = line.substr(0, line.find("//"));
            for (auto it = std::sregex_iterator(line.begin(), line.end(), name);
                 it != std::sregex_iterator(); ++it) {
                const std::string found = (*it)[1];
                if (loader.count(found) == 0) continue;
                const auto brought = extensionOf.find(found);
                if (brought != extensionOf.end()) {
                    EXPECT_NE(text.find('"' + brought->second + '"'), std::string::npos)
                        << entry.path().filename().string() << ":" << number << ": " << found
                        << " is used without asking for " << brought->second;
                    continue;
                }
                EXPECT_GT(es3.count(found), 0u) << entry.path().filename().string() << ":" << number
                                                << ": " << found << " is not in OpenGL ES 3.0";
            }
        }
    }
    EXPECT_GT(files, 0) << FS_DESKTOP_SOURCES;
}

}  // namespace
