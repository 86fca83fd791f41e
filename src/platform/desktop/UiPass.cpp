#include "platform/desktop/UiPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/desktop/TextRenderer.h"
#include "platform/desktop/TextureCache.h"

namespace desktop {

using engine::Vec2;

namespace {

constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aCorner;  // 0..1
uniform vec4 uRect;     // x, y, width, height in window pixels, y down
uniform vec2 uScreen;   // window size in pixels
uniform float uRotation;  // radians, about the rect's centre
out vec2 vUv;
out vec2 vLocal;  // pixels from the rect's centre
void main() {
    vec2 halfSize = uRect.zw * 0.5;
    vec2 local = (aCorner - 0.5) * uRect.zw;
    float c = cos(uRotation), s = sin(uRotation);
    vec2 p = uRect.xy + halfSize + vec2(c * local.x + s * local.y, -s * local.x + c * local.y);
    vUv = aCorner;
    vLocal = local;
    gl_Position = vec4(p.x / uScreen.x * 2.0 - 1.0, 1.0 - p.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec2 vLocal;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec2 uSize;
uniform float uCorner;     // corner radius in pixels
uniform vec3 uFill;        // x: 1 for a radial fill; y, z: the arc shown, in turns
out vec4 fragColor;
// A variant for each of TEXTURED, CORNER and RADIAL: most of the interface is plain panels,
// and every pixel of them drawn at full resolution is paid for on a software renderer.
void main() {
#if RADIAL
    float t = fract(atan(vLocal.x, -vLocal.y) / 6.2831853 + 1.0);  // clockwise from the top
    if (fract(t - uFill.y + 1.0) > uFill.z - uFill.y) discard;
#endif
#if TEXTURED
    vec4 color = texture(uTexture, vUv) * uColor;
#else
    vec4 color = uColor;
#endif
#if CORNER
    vec2 q = abs(vLocal) - (uSize * 0.5 - vec2(uCorner));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uCorner;
    color.a *= clamp(0.5 - d, 0.0, 1.0);
#endif
    fragColor = color;
}
)";

}  // namespace

UiPass::~UiPass() {
    if (quadVao_ != 0) glDeleteVertexArrays(1, &quadVao_);
    if (quadVbo_ != 0) glDeleteBuffers(1, &quadVbo_);
}

bool UiPass::Init(std::string& error) {
    if (Program(kTextured | kCorner | kRadial, error) == nullptr) return false;
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return true;
}

int UiPass::Draw(const std::vector<UiItem>& items, int width, int height, TextureCache& textures,
                 TextRenderer* text) {
    if (items.empty()) return 0;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    current_ = nullptr;
    width_ = width;
    height_ = height;
    glBindVertexArray(quadVao_);
    for (const UiItem& item : items) {
        // A fully transparent panel shows nothing: none of its pixels are shaded.
        if (!(item.color.a > 0.0f)) continue;
        if (item.kind != UiItem::Kind::Text) {
            unsigned texture = item.kind == UiItem::Kind::Image ? textures.Get(item.texture) : 0;
            DrawQuad(item, texture, item.position, item.size, false);
            continue;
        }
        if (text == nullptr || item.text.empty()) continue;
        int column = static_cast<int>(item.align) % 3;
        int row = static_cast<int>(item.align) / 3;
        int wrap = item.wrap ? static_cast<int>(item.size.x) : 0;
        auto t = text->Get(item.text, static_cast<int>(std::lround(item.fontSize)), wrap, column);
        if (t.texture == 0) continue;
        Vec2 size{static_cast<float>(t.width), static_cast<float>(t.height)};
        Vec2 slack = item.size - size;
        Vec2 at = item.position + Vec2{slack.x * 0.5f * static_cast<float>(column),
                                       slack.y * 0.5f * static_cast<float>(row)};
        // Whole pixels keep glyphs as sharp as they were rasterised.
        at = glm::floor(at + 0.5f);
        DrawQuad(item, t.texture, at, size, true);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    return static_cast<int>(items.size());
}

GlProgram* UiPass::Program(int look, std::string& error) {
    GlProgram& program = variants_[static_cast<std::size_t>(look & 7)];
    if (program.id() != 0) return &program;
    auto flag = [&](const char* name, int bit) {
        return std::string("#define ") + name + ((look & bit) != 0 ? " 1\n" : " 0\n");
    };
    const std::string defines =
        flag("TEXTURED", kTextured) + flag("CORNER", kCorner) + flag("RADIAL", kRadial);
    if (!program.Build("ui", kUiVertex, defines + kUiFragment, error)) return nullptr;
    return &program;
}

void UiPass::DrawQuad(const UiItem& item, unsigned texture, Vec2 position, Vec2 size, bool text) {
    float corner = text ? 0.0f : std::min(item.cornerRadius, std::min(size.x, size.y) * 0.5f);
    const bool radial = !text && item.fill == FillMethod::Radial;
    const int look =
        (texture != 0 ? kTextured : 0) | (corner > 0.0f ? kCorner : 0) | (radial ? kRadial : 0);
    std::string error;
    GlProgram* program = Program(look, error);
    if (program == nullptr) {
        if (!shaderErrorSaid_) std::fprintf(stderr, "final-shot: %s\n", error.c_str());
        shaderErrorSaid_ = true;
        return;
    }
    if (program != current_) {
        program->Use();
        glUniform1i(program->Uniform("uTexture"), 0);
        glUniform2f(program->Uniform("uScreen"), static_cast<float>(width_),
                    static_cast<float>(height_));
        current_ = program;
    }
    if (texture != 0) glBindTexture(GL_TEXTURE_2D, texture);
    glUniform4f(program->Uniform("uRect"), position.x, position.y, size.x, size.y);
    glUniform2f(program->Uniform("uSize"), size.x, size.y);
    // Anticlockwise on a screen whose y grows downwards, as the frame's rotation reads.
    glUniform1f(program->Uniform("uRotation"), item.rotation * engine::math::kDeg2Rad);
    glUniform4f(program->Uniform("uColor"), item.color.r, item.color.g, item.color.b, item.color.a);
    glUniform1f(program->Uniform("uCorner"), corner);
    glUniform3f(program->Uniform("uFill"), radial ? 1.0f : 0.0f, item.fillStart, item.fillEnd);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

}  // namespace desktop
