// The OpenGL ES 3.0 context a phone has, made on this machine through EGL, and what the front
// end may use on it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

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
// is the list of those allowed.
TEST(GlesContext, EveryGlNameTheFrontEndUsesIsInOpenGlEs30) {
    const std::regex name(R"(\b(gl[A-Z][A-Za-z0-9]*|GL_[A-Z0-9_]+)\b)");
    const std::set<std::string> es3 = NamesIn(FS_GLES3_HEADER, name);
    const std::set<std::string> loader = NamesIn(FS_EPOXY_HEADER, name);
    ASSERT_GT(es3.count("glDrawElementsInstanced"), 0u) << "not the ES 3.0 header";
    ASSERT_EQ(es3.count("glPolygonMode"), 0u) << "not the ES 3.0 header";
    ASSERT_GT(loader.count("glPolygonMode"), 0u) << "not the loader's header";

    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FS_DESKTOP_SOURCES)) {
        const auto extension = entry.path().extension();
        if (extension != ".cpp" && extension != ".h") continue;
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            // Comments may name what is not to be used.
            line = line.substr(0, line.find("//"));
            for (auto it = std::sregex_iterator(line.begin(), line.end(), name);
                 it != std::sregex_iterator(); ++it) {
                const std::string found = (*it)[1];
                if (loader.count(found) == 0) continue;
                EXPECT_GT(es3.count(found), 0u) << entry.path().filename().string() << ":" << number
                                                << ": " << found << " is not in OpenGL ES 3.0";
            }
        }
    }
    EXPECT_GT(files, 0) << FS_DESKTOP_SOURCES;
}

}  // namespace
