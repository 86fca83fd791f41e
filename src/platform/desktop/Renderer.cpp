#include "platform/desktop/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_set>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/desktop/GlApi.h"
#include "platform/desktop/LightChoice.h"
#include "platform/desktop/ShapeGeometry.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/render/ShadowFit.h"

namespace desktop {

using engine::Mat4;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

// Attribute locations shared by every mesh's vertex array.
enum Attribute : unsigned {
    kPosition = 0,
    kNormal = 1,
    kUv = 2,
    kModel0 = 3,  // 3..6: the instance's model matrix, one column each
    kColor = 7,
    kRim = 8,       // rgb times strength, w the power
    kEmission = 9,  // rgb glow, w glossiness
    kTiling = 10,   // x, y: texture repeats a unit of u and v; z: how u and v are made
};
constexpr int kFloatsPerInstance = 32;
// How an instance's texture coordinates are made (kTiling's z).
constexpr float kMeshUv = 0.0f;       // the mesh's own
constexpr float kBoxUv = 1.0f;        // projected on the shape's faces, in metres
constexpr float kStretchedUv = 2.0f;  // the mesh's own, times the shape's extent in metres

// One static address per built-in shape names its mesh in the cache.
const std::array<char, kShapeCount> kShapeKeys{};

constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aRim;
layout(location = 9) in vec4 aEmission;
layout(location = 10) in vec4 aTiling;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;     // world to shadow map coordinates, 0..1
uniform float uShadowOffset;    // metres along the normal, against self-shadowing
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vRim;
flat out vec4 vEmission;
#if SHADOW
out vec3 vShadow;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The inverse transpose of a rotation-and-scale matrix is the matrix with each column
    // divided by its squared length: exact for any scale, and cheaper than inverse().
    vec3 lengths2 = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz),
                         dot(model[2].xyz, model[2].xyz));
    vNormal = mat3(model) * (aNormal / max(lengths2, vec3(1e-12)));
    vWorld = world.xyz;
    vUv = aUv;
#if TEXTURED
    if (aTiling.z > 0.5 && aTiling.z < 1.5) {
        // Each face takes the two axes it spans, scaled to metres, so a brick is brick sized
        // on a wall of any size.
        vec3 p = aPosition * sqrt(lengths2);
        vec3 a = abs(aNormal);
        vec2 uv = a.x > max(a.y, a.z) ? p.zy : (a.y > a.z ? p.xz : p.xy);
        vUv = uv * aTiling.xy;
    } else if (aTiling.z > 1.5) {
        // Round sides stretch the mesh's own coordinates over their extent; flat caps are
        // projected like a box's faces.
        vec3 p = aPosition * sqrt(lengths2);
        vUv = abs(aNormal.y) > 0.99 ? p.xz * aTiling.w : aUv * aTiling.xy;
    }
#endif
    vColor = aColor;
    vRim = aRim;
    vEmission = aEmission;
#if SHADOW
    vec3 n = normalize(vNormal);
    vShadow = (uShadowMatrix * vec4(world.xyz + n * uShadowOffset, 1.0)).xyz;
#endif
    gl_Position = uViewProjection * world;
}
)";

// Compiled once for each look a frame asks for (LIGHT_COUNT lights of which the first
// DIRECTIONAL_LIGHTS are directional, SPOT_LIGHTS, FOG_MODE, LIT, ADDITIVE, TEXTURED,
// PATTERNED, SHADOW, RIM, REFLECT as defines) so that no fragment pays for a branch or a loop
// bound it does not need: on a software renderer the shading of every pixel is processor time,
// and a branch is taken by every pixel, both ways. Light 0 is the sun or the moon, the one
// that casts shadows.
constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vRim;
flat in vec4 vEmission;
#if SHADOW
in vec3 vShadow;
uniform highp sampler2DShadow uShadowMap;
#endif
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform float uGlow;              // how much self-lit surfaces show: 0 by day, 1 at night
uniform vec4 uLightPosition[8];   // xyz position, w kind: 0 directional, 1 point, 2 spot
uniform vec4 uLightDirection[8];  // xyz where it shines, w range
uniform vec4 uLightColor[8];      // rgb colour times intensity, w cosine of the cone's half angle
uniform vec3 uFogColor;
uniform vec4 uFog;                // y density; z start, w end (linear)
out vec4 fragColor;
// What one light adds where it falls at the angle l with the share attenuation.
void Shine(int i, vec3 n, vec3 l, vec3 toEye, float attenuation, float gloss,
           inout vec3 diffuse, inout vec3 specular) {
    float lambert = max(dot(n, l), 0.0);
    diffuse += uLightColor[i].rgb * lambert * attenuation;
    if (lambert > 0.0) {
        // The highlight's power of 48 by squaring: five multiplies instead of a pow.
        vec3 h = normalize(l + toEye);
        float s = max(dot(n, h), 0.0);
        float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16;
        specular += uLightColor[i].rgb * (s32 * s16 * (0.2 + 1.3 * gloss) * attenuation);
    }
}
void main() {
#if TEXTURED
    vec4 texel = texture(uTexture, vUv);
#if PATTERNED
    // The pattern's alpha says where the material's colour shows: brick, not mortar.
    vec4 base = vec4(texel.rgb * mix(vec3(1.0), vColor.rgb, texel.a), vColor.a);
#else
    vec4 base = texel * vColor;
#endif
#else
    vec4 base = vColor;
#endif
    vec3 color = base.rgb;
#if LIT
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    vec3 diffuse = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 specular = vec3(0.0);
    float gloss = vEmission.w;
#if SHADOW
    // Outside the map, and fading out towards its edge, everything is in the light.
    vec2 fromMiddle = abs(vShadow.xy - 0.5) * 2.0;
    float edge = smoothstep(0.8, 1.0, max(fromMiddle.x, fromMiddle.y));
    float sunlit = mix(texture(uShadowMap, vShadow), 1.0, edge);
#endif
    for (int i = 0; i < DIRECTIONAL_LIGHTS; ++i) {
        float attenuation = 1.0;
#if SHADOW
        if (i == 0) attenuation *= sunlit;
#endif
        Shine(i, n, -uLightDirection[i].xyz, toEye, attenuation, gloss, diffuse, specular);
    }
    for (int i = DIRECTIONAL_LIGHTS; i < LIGHT_COUNT; ++i) {
        vec3 d = uLightPosition[i].xyz - vWorld;
        float distance = length(d);
        vec3 l = d / max(distance, 1e-4);
        float x = clamp(distance / max(uLightDirection[i].w, 1e-4), 0.0, 1.0);
        float attenuation = (1.0 - x * x) * (1.0 - x * x);
#if SPOT_LIGHTS
        if (uLightPosition[i].w > 1.5) {
            float outer = uLightColor[i].w;
            float c = dot(-l, uLightDirection[i].xyz);
            attenuation *= smoothstep(outer, mix(outer, 1.0, 0.25), c);
        }
#endif
        Shine(i, n, l, toEye, attenuation, gloss, diffuse, specular);
    }
    color = base.rgb * diffuse + specular;
#if REFLECT
    // Glass and polished metal mirror the sky, most at grazing angles.
    vec3 r = reflect(-toEye, n);
    float facing = 1.0 - max(dot(n, toEye), 0.0);
    float fresnel = 0.06 + 0.94 * facing * facing * facing * facing * facing;
    vec3 sky = mix(uSkyHorizon, uSkyZenith, clamp(r.y * 1.6, 0.0, 1.0));
    sky = mix(sky, uAmbientGround, step(r.y, 0.0) * 0.7);
    color = mix(color, sky, clamp(fresnel * gloss * 1.4, 0.0, 0.9));
#endif
#if RIM
    float grazing = 1.0 - max(dot(n, toEye), 0.0);
    color += vRim.rgb * pow(grazing, vRim.w);
#endif
    color += vEmission.rgb * uGlow;
#endif
#if FOG_MODE != 0
    float distance = length(vWorld - uCameraPosition);
#if FOG_MODE == 3
    float fd = uFog.y * distance;
    float fog = 1.0 - exp(-fd * fd);
#elif FOG_MODE == 2
    float fog = 1.0 - exp(-uFog.y * distance);
#else
    float fog = (distance - uFog.z) / max(uFog.w - uFog.z, 1e-4);
#endif
    fog = clamp(fog, 0.0, 1.0);
#else
    float fog = 0.0;
#endif
#if ADDITIVE
    fragColor = vec4(color * base.a * (1.0 - fog), 1.0);
#else
    fragColor = vec4(mix(color, uFogColor, fog), base.a);
#endif
}
)";

// The sun's view of the world: depth only.
constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) *
                                          vec4(aPosition, 1.0));
}
)";

constexpr const char* kShadowFragment = R"(
void main() {
}
)";

constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle that covers the viewport, drawn at the far plane.
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vNdc = corner * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

// STARS is a variant of its own: by day the sky skips the star field's hashing altogether.
constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform vec3 uForward;
uniform vec3 uRight;  // scaled by tan(fov / 2) * aspect
uniform vec3 uUp;     // scaled by tan(fov / 2)
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;  // towards the sun or moon
uniform vec3 uSun;
uniform float uExposure;
uniform float uStars;  // 0 by day, up to 1 under a dark zenith
out vec4 fragColor;
float Hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
void main() {
    vec3 dir = normalize(uForward + vNdc.x * uRight + vNdc.y * uUp);
    float up = dir.y;
    vec3 color = up >= 0.0 ? mix(uHorizon, uZenith, pow(up, 0.6))
                           : mix(uHorizon, uGround, clamp(-up * 6.0, 0.0, 1.0));
    float toSun = max(dot(dir, uSunDirection), 0.0);
    float t2 = toSun * toSun, t4 = t2 * t2, t12 = t4 * t4 * t4;
    color += uSun * (smoothstep(0.9993, 0.9996, toSun) + t12 * 0.12 * (1.0 - uStars));
#if STARS
    // A star is a point of light, a dot of about two pixels at any zoom. Lit across its whole
    // cell of the field (a quarter of a degree), a scope blows it up into a grey square. The
    // pixel's size is taken before the branch: derivatives need every pixel to run them.
    float pixel = max(max(length(dFdx(dir)), length(dFdy(dir))), 1e-6);
    if (up > 0.02) {
        vec3 cell = floor(dir * 220.0);
        float star = step(0.9965, Hash(cell));
        float off = length(dir - normalize((cell + 0.5) / 220.0)) / pixel;
        star *= 1.0 - smoothstep(0.8, 1.6, off);
        color += vec3(star * (0.5 + 0.5 * Hash(cell + 7.0))) * smoothstep(0.02, 0.2, up) * uStars;
    }
#endif
    fragColor = vec4(color * uExposure, 1.0);
}
)";

// The scaled scene laid over the window. Two triangles of six vertices and a plain texture
// read with a perspective-interpolated coordinate, into a target without depth, no blending:
// that is what a software renderer recognises as a rectangle copy and runs row by row, where
// anything else is shaded pixel by pixel at several times the cost.
constexpr const char* kStretchVertex = R"(
out vec2 vUv;
void main() {
    const vec2 corners[6] = vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(0.0, 1.0),
                                    vec2(0.0, 1.0), vec2(1.0, 0.0), vec2(1.0, 1.0));
    vUv = corners[gl_VertexID];
    gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kStretchFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() {
    fragColor = texture(uScene, vUv);
}
)";

// FNV-1a over bytes, from a running value: what a shadow map was drawn from.
std::uint64_t Digest(const void* data, std::size_t bytes,
                     std::uint64_t digest = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i)
        digest = (digest ^ p[i]) * 1099511628211ull;
    return digest;
}

float Luminance(const Vec3& c) {
    return glm::dot(c, Vec3{0.2126f, 0.7152f, 0.0722f});
}

Vec3 SunDirection(const RenderFrame& frame) {
    for (const LightItem& l : frame.lights)
        if (l.kind == LightKind::Directional) return -engine::math::NormalizedOrZero(l.direction);
    return glm::normalize(Vec3{0.3f, 0.6f, 0.7f});
}

void SetVec3(GlProgram& p, const char* name, const Vec3& v) {
    glUniform3f(p.Uniform(name), v.x, v.y, v.z);
}

// What of the lit shader's optional work a shape needs: shapes that differ here never share
// a draw.
int LookFlags(const DrawItem& d) {
    const bool rim = d.rim.r + d.rim.g + d.rim.b > 0.0f;
    return (d.patterned ? 1 : 0) | (rim ? 2 : 0) | (d.gloss > 0.0f ? 4 : 0);
}

// The ambient light as a hemisphere tinted by the sky: bluish from above under a blue sky,
// the ground's colour from below.
Vec3 Tinted(const Vec3& ambient, const Vec3& tint, float share) {
    const float level = std::max(Luminance(tint), 1e-3f);
    return glm::mix(ambient, tint * (Luminance(ambient) / level), share);
}

}  // namespace

int Renderer::LitLook::Key() const {
    return lights | fog << 4 | (lit ? 1 : 0) << 6 | (additive ? 1 : 0) << 7 |
           (textured ? 1 : 0) << 8 | (patterned ? 1 : 0) << 9 | (shadow ? 1 : 0) << 10 |
           (rim ? 1 : 0) << 11 | (reflect ? 1 : 0) << 12 |
           std::clamp(directional, 0, lights) << 13 | (spots ? 1 : 0) << 17;
}

Renderer::LitVariant* Renderer::LitVariantFor(const LitLook& look, std::string& error) {
    auto found = litVariants_.find(look.Key());
    if (found != litVariants_.end()) return found->second.get();
    auto variant = std::make_unique<LitVariant>();
    auto flag = [](const char* name, bool on) {
        return std::string("#define ") + name + (on ? " 1\n" : " 0\n");
    };
    const std::string defines =
        "#define LIGHT_COUNT " + std::to_string(look.lights) + "\n#define DIRECTIONAL_LIGHTS " +
        std::to_string(std::clamp(look.directional, 0, look.lights)) + "\n" +
        flag("SPOT_LIGHTS", look.spots) + "\n#define FOG_MODE " +
        std::to_string(std::clamp(look.fog, 0, 3)) + "\n" + flag("LIT", look.lit) +
        flag("ADDITIVE", look.additive) + flag("TEXTURED", look.textured) +
        flag("PATTERNED", look.patterned) + flag("SHADOW", look.shadow) + flag("RIM", look.rim) +
        flag("REFLECT", look.reflect);
    if (!variant->program.Build("lit", defines + kLitVertex, defines + kLitFragment, error))
        return nullptr;
    return litVariants_.emplace(look.Key(), std::move(variant)).first->second.get();
}

GlProgram* Renderer::LitProgram(const LitLook& look, std::string& error) {
    LitVariant* v = LitVariantFor(look, error);
    return v != nullptr ? &v->program : nullptr;
}

GlProgram* Renderer::SkyProgram(bool stars, std::string& error) {
    GlProgram& program = stars ? skyStars_ : sky_;
    if (program.id() != 0) return &program;
    std::string defines = std::string("#define STARS ") + (stars ? "1" : "0") + "\n";
    if (!program.Build(stars ? "night sky" : "sky", kSkyVertex, defines + kSkyFragment, error))
        return nullptr;
    return &program;
}

SkyItem SkyItem::Day() {
    return SkyItem{};
}

float SkyItem::Darkness() const {
    // Full night once the zenith shows as dark as a moonlit night's, none under a day's blue;
    // a dusk between them is partly dark.
    return std::clamp((0.08f - Luminance(zenith * exposure)) / 0.05f, 0.0f, 1.0f);
}

SkyItem SkyItem::Night() {
    SkyItem s;
    s.zenith = {0.012f, 0.018f, 0.055f};
    s.horizon = {0.07f, 0.09f, 0.16f};
    s.ground = {0.03f, 0.03f, 0.045f};
    s.sun = {0.85f, 0.88f, 1.0f};
    s.ambient = {0.08f, 0.09f, 0.15f};
    s.fogColor = s.horizon;
    return s;
}

struct Renderer::CameraSetup {
    Mat4 viewProjection{1.0f};
    Vec3 position{0.0f}, forward{0.0f}, right{0.0f}, up{0.0f};
};

// Shapes drawn with one instanced call: the same mesh, texture, lighting and blending.
struct Renderer::Batch {
    const DrawItem* first = nullptr;
    std::vector<const DrawItem*> items;
    LightChoice::Set lights = ~0u;     // which of the camera's lights the draw carries
    LightChoice::PixelRect scissor{};  // where it draws; empty: all of the camera's view
};

Renderer::Renderer() = default;

bool Renderer::BindSceneTarget(int width, int height) {
    SceneTarget& t = sceneTarget_;
    if (t.framebuffer == 0 || t.width != width || t.height != height) {
        if (t.framebuffer == 0) {
            glGenFramebuffers(1, &t.framebuffer);
            glGenTextures(1, &t.color);
            glGenRenderbuffers(1, &t.depth);
            t.windowOrder = HasWindowOrder();
        }
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        // In the window's byte order where the context can render to it, else the one every
        // context can.
        for (bool windowOrder : {true, false}) {
            if (windowOrder && !t.windowOrder) continue;
            glBindTexture(GL_TEXTURE_2D, t.color);
            if (windowOrder) {
                const GLint internal = WindowOrderInternalFormat();
                glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, WindowOrderFormat(),
                             GL_UNSIGNED_BYTE, nullptr);
            } else {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, nullptr);
            }
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            t.filter = GL_NEAREST;
            glBindTexture(GL_TEXTURE_2D, 0);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
            t.complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
            if (t.complete) break;
            t.windowOrder = false;
            TakeGlErrors();  // a refused format is not an error of the frame's
        }
        t.width = width;
        t.height = height;
        if (!t.complete && !sceneTargetSaid_) {
            std::fprintf(stderr,
                         "final-shot: the scene's frame buffer cannot be made; drawing straight "
                         "to the window\n");
            sceneTargetSaid_ = true;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t.complete ? t.framebuffer : 0);
    return t.complete;
}

void Renderer::StretchScene(int width, int height) {
    SceneTarget& t = sceneTarget_;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t.color);
    // Pixel for pixel at full scale, so the copy is exact; filtered when stretched.
    const GLint filter = t.width == width && t.height == height ? GL_NEAREST : GL_LINEAR;
    if (filter != t.filter) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        t.filter = filter;
    }
    stretch_.Use();
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

void Renderer::SetSceneScale(float scale) {
    scale_ = std::isfinite(scale) ? std::clamp(scale, kMinSceneScale, 1.0f) : 1.0f;
}

Renderer::~Renderer() {
    if (sceneTarget_.framebuffer != 0) {
        glDeleteFramebuffers(1, &sceneTarget_.framebuffer);
        glDeleteTextures(1, &sceneTarget_.color);
        glDeleteRenderbuffers(1, &sceneTarget_.depth);
    }
    for (auto& [key, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    if (instanceBuffer_ != 0) glDeleteBuffers(1, &instanceBuffer_);
    if (emptyVao_ != 0) glDeleteVertexArrays(1, &emptyVao_);
    for (unsigned framebuffer : {shadowMap_.framebuffer, shadowMap_.stillFramebuffer})
        if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
    for (unsigned texture : {shadowMap_.depth, shadowMap_.stillDepth})
        if (texture != 0) glDeleteTextures(1, &texture);
}

bool Renderer::Init(std::string& error) {
    // The commonest looks are built now, so a broken shader is found at start-up and the first
    // frames of a scene do not stall on compiles; the rest are built on first use.
    for (int lights : {0, 1})
        for (bool lit : {false, true})
            if (LitProgram(LitLook{lights, 0, lit, false, false}, error) == nullptr) return false;
    // A mission's walls and ground: sunlit, shadowed, patterned, in haze.
    for (int fog : {0, 3})
        if (LitProgram(LitLook{1, fog, true, false, true, true, true}, error) == nullptr)
            return false;
    if (SkyProgram(false, error) == nullptr || SkyProgram(true, error) == nullptr ||
        !ui_.Init(HasWindowOrder(), error) ||
        !shadowProgram_.Build("shadow", kShadowVertex, kShadowFragment, error) ||
        !stretch_.Build("stretch", kStretchVertex, kStretchFragment, error))
        return false;
    stretch_.Use();
    glUniform1i(stretch_.Uniform("uScene"), 0);
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &emptyVao_);

    std::string textError;
    textReady_ = text_.Open(TextRenderer::DefaultFontPath(), textError);
    if (!textReady_) {
        error = textError;
        return false;
    }
    return true;
}

void Renderer::Upload(GpuMesh& mesh, const float* vertices, int vertexCount,
                      const std::uint32_t* indices, int indexCount) {
    if (mesh.vao == 0) {
        glGenVertexArrays(1, &mesh.vao);
        glGenBuffers(1, &mesh.vbo);
        glGenBuffers(1, &mesh.ebo);
    }
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(vertexCount) * ShapeGeometry::kFloatsPerVertex *
                     static_cast<GLsizeiptr>(sizeof(float)),
                 vertices, GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(ShapeGeometry::kFloatsPerVertex * sizeof(float));
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
    glBufferData(
        GL_ELEMENT_ARRAY_BUFFER,
        static_cast<GLsizeiptr>(indexCount) * static_cast<GLsizeiptr>(sizeof(std::uint32_t)),
        indices, GL_STATIC_DRAW);
    // Every mesh reads its instances from the one shared instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto instanceStride = static_cast<GLsizei>(kFloatsPerInstance * sizeof(float));
    for (unsigned column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(kModel0 + column);
        glVertexAttribPointer(kModel0 + column, 4, GL_FLOAT, GL_FALSE, instanceStride,
                              reinterpret_cast<const void*>(column * 4 * sizeof(float)));
        glVertexAttribDivisor(kModel0 + column, 1);
    }
    for (unsigned attribute : {kColor, kRim, kEmission, kTiling}) {
        const unsigned offset = 16 + (attribute - kColor) * 4;
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, instanceStride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        glVertexAttribDivisor(attribute, 1);
    }
    glBindVertexArray(0);
    mesh.indexCount = indexCount;
    // A sphere about the middle of the vertices' box: what a lamp must reach to light any of
    // it.
    Vec3 low{0.0f}, high{0.0f};
    for (int i = 0; i < vertexCount; ++i) {
        const Vec3 p = glm::make_vec3(vertices + i * ShapeGeometry::kFloatsPerVertex);
        low = i == 0 ? p : glm::min(low, p);
        high = i == 0 ? p : glm::max(high, p);
    }
    mesh.centre = (low + high) * 0.5f;
    mesh.halfSize = (high - low) * 0.5f;
    float radius2 = 0.0f;
    for (int i = 0; i < vertexCount; ++i) {
        const Vec3 d = glm::make_vec3(vertices + i * ShapeGeometry::kFloatsPerVertex) - mesh.centre;
        radius2 = std::max(radius2, glm::dot(d, d));
    }
    mesh.radius = std::sqrt(radius2);
}

Renderer::GpuMesh& Renderer::MeshFor(const DrawItem& item) {
    return MeshFor(item.mesh, item.shape);
}

Renderer::GpuMesh& Renderer::MeshFor(const MeshRef& ref, Shape shape) {
    const void* key = ref ? ref.key : &kShapeKeys[static_cast<int>(shape)];
    GpuMesh& mesh = meshes_[key];
    mesh.lastUsed = frame_;
    mesh.builtIn = !ref;
    if (ref) {
        if (mesh.vao == 0 || mesh.version != ref.version) {
            Upload(mesh, ref.vertices, ref.vertexCount, ref.indices, ref.indexCount);
            mesh.version = ref.version;
        }
    } else if (mesh.vao == 0) {
        ShapeGeometry g = ShapeGeometry::Build(shape);
        Upload(mesh, g.vertices.data(), g.vertexCount(), g.indices.data(),
               static_cast<int>(g.indices.size()));
    }
    return mesh;
}

void Renderer::Draw(const RenderFrame& frame, int width, int height) {
    ++frame_;
    stats_ = {};
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);  // glClearDepth is desktop GL only
    ui_.Prepare(frame.ui, width, height, textures_, textReady_ ? &text_ : nullptr,
                scale_ < 1.0f && !frame.cameras.empty() ? scale_ : 1.0f);

    // The world is drawn into a frame buffer of its own, at full scale or below it, and laid
    // over the window; the interface is then drawn over it at the window's own resolution, so
    // text and buttons stay sharp whatever the scene costs. The window itself has no depth
    // buffer: with one, a software renderer takes its slow path for every draw into it.
    const int sceneWidth = std::max(1, static_cast<int>(std::lround(width * scale_)));
    const int sceneHeight = std::max(1, static_cast<int>(std::lround(height * scale_)));
    const bool scaled = !frame.cameras.empty() && BindSceneTarget(sceneWidth, sceneHeight);
    stats_.sceneWidth = scaled ? sceneWidth : width;
    stats_.sceneHeight = scaled ? sceneHeight : height;

    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(frame.cameras.size()); ++i)
        order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return frame.cameras[static_cast<std::size_t>(a)].depth <
               frame.cameras[static_cast<std::size_t>(b)].depth;
    });
    // Every clear is a pass over a whole frame buffer, which a software renderer pays for
    // like drawing. The first camera's own clear, when it fills the target, leaves nothing of
    // this one to be seen; and the window, under a stretched scene, is all overwritten.
    bool covered = false;
    if (!order.empty()) {
        const CameraItem& first = frame.cameras[static_cast<std::size_t>(order.front())];
        const CameraPixels p = PixelsOf(first, stats_.sceneWidth, stats_.sceneHeight);
        covered = p.draws &&
                  (first.clear == CameraClear::Sky || first.clear == CameraClear::Color) &&
                  p.x <= 0 && p.y <= 0 && p.x + p.w >= stats_.sceneWidth &&
                  p.y + p.h >= stats_.sceneHeight;
    }
    if (!covered) {
        glViewport(0, 0, stats_.sceneWidth, stats_.sceneHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    const auto sceneStart = std::chrono::steady_clock::now();
    for (int i : order)
        DrawCamera(frame, i, stats_.sceneWidth, stats_.sceneHeight);

    if (scaled) {
        ui_.DrawUnder(frame.ui, sceneTarget_.framebuffer, sceneWidth, sceneHeight);
        StretchScene(width, height);
    }
    if (timeScene_) {
        // What the 3D view alone cost, the part the scale changes: the interface after it
        // costs the same at every scale.
        glFinish();
        stats_.sceneSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - sceneStart).count();
    }
    stats_.uiItems = ui_.Draw(frame.ui, width, height, textures_, textReady_ ? &text_ : nullptr);
    textures_.EndFrame();
    text_.EndFrame();
    ReleaseUnusedMeshes();
}

Renderer::CameraPixels Renderer::PixelsOf(const CameraItem& camera, int width, int height) {
    CameraPixels p;
    // A far plane at or before the near plane leaves nothing to see: such a camera draws
    // nothing at all, not even its clear.
    if (!(camera.farClip > camera.nearClip) || camera.nearClip <= 0.0f) return p;
    p.x = static_cast<int>(std::lround(camera.viewport.x * static_cast<float>(width)));
    p.y = static_cast<int>(std::lround(camera.viewport.y * static_cast<float>(height)));
    p.w = static_cast<int>(std::lround(camera.viewport.z * static_cast<float>(width)));
    p.h = static_cast<int>(std::lround(camera.viewport.w * static_cast<float>(height)));
    p.draws = p.w > 0 && p.h > 0;
    return p;
}

void Renderer::DrawCamera(const RenderFrame& frame, int cameraIndex, int width, int height) {
    const CameraItem& camera = frame.cameras[static_cast<std::size_t>(cameraIndex)];
    const CameraPixels pixels = PixelsOf(camera, width, height);
    if (!pixels.draws) return;
    const int x = pixels.x, y = pixels.y, w = pixels.w, h = pixels.h;
    ++stats_.cameras;
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    CameraSetup setup;
    setup.position = camera.position;
    setup.forward = camera.rotation * engine::math::kForward;
    ChooseLights(frame, camera);
    pass_.shadow = camera.clear == CameraClear::Sky && features_.shadows &&
                   DrawShadowMap(frame, cameraIndex, camera, aspect);
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);

    const SkyItem& sky = frame.sky;
    glDepthMask(GL_TRUE);
    switch (camera.clear) {
        case CameraClear::Sky: {
            // The sky is drawn over every pixel the world leaves empty, so its colour needs
            // no clear first, only the depth it is drawn against.
            std::string error;
            if (SkyProgram(sky.Darkness() > 0.0f, error) != nullptr) {
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            }
            glClearColor(sky.horizon.r, sky.horizon.g, sky.horizon.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClear::Color:
            glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b,
                         camera.clearColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Nothing:
            break;
    }

    Vec3 up = camera.rotation * engine::math::kUp;
    float fov = std::clamp(camera.fieldOfView, 1.0f, 179.0f) * engine::math::kDeg2Rad;
    Mat4 view = glm::lookAtLH(camera.position, camera.position + setup.forward, up);
    Mat4 projection = glm::perspectiveLH_NO(fov, aspect, camera.nearClip, camera.farClip);
    setup.viewProjection = projection * view;
    float tanHalf = std::tan(fov * 0.5f);
    setup.right = (camera.rotation * engine::math::kRight) * tanHalf * aspect;
    setup.up = up * tanHalf;

    // Sort what this camera sees into opaque batches, decals and blended shapes.
    std::map<std::tuple<const void*, const void*, bool, int>, Batch> opaque;
    std::vector<const DrawItem*> decals, blended;
    const auto cameraBit = 1u << (cameraIndex & 31);
    for (const DrawItem& item : frame.draws) {
        if ((camera.cullingMask & (1u << (item.layer & 31))) == 0) continue;
        if ((item.cameras & cameraBit) == 0) continue;
        switch (item.blend) {
            case BlendMode::Opaque: {
                const void* meshKey =
                    item.mesh ? item.mesh.key : &kShapeKeys[static_cast<int>(item.shape)];
                Batch& b = opaque[{meshKey, item.texture.key, item.lit, LookFlags(item)}];
                if (b.first == nullptr) b.first = &item;
                b.items.push_back(&item);
                break;
            }
            case BlendMode::Decal:
                decals.push_back(&item);
                break;
            case BlendMode::Alpha:
            case BlendMode::Additive:
                blended.push_back(&item);
                break;
        }
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    pass_.frame = &frame;
    pass_.setup = &setup;
    pass_.id = ++passId_;
    pass_.current = nullptr;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, pass_.shadow ? shadowMap_.depth : 0);
    glActiveTexture(GL_TEXTURE0);

    // Near to far, so that hidden surfaces fail the depth test before they are shaded.
    auto distance2 = [&](const DrawItem* d) {
        Vec3 delta = Vec3{d->model[3]} - camera.position;
        return glm::dot(delta, delta);
    };
    std::vector<Batch> batches;
    for (auto& [key, b] : opaque) {
        std::sort(b.items.begin(), b.items.end(), [&](const DrawItem* a, const DrawItem* c) {
            return distance2(a) < distance2(c);
        });
        batches.push_back(std::move(b));
    }
    // The batches too, by their nearest shape: the ship's deck, the crane before the quay
    // behind them, so that what is hidden is seldom shaded first (about a tenth of a mission's
    // lit pixels were drawn over again in the order of the meshes' addresses).
    std::stable_sort(batches.begin(), batches.end(), [&](const Batch& a, const Batch& c) {
        return distance2(a.items.front()) < distance2(c.items.front());
    });
    DrawBatches(batches);

    if (camera.clear == CameraClear::Sky) DrawSky(frame, setup);

    // Decals lie on surfaces: drawn a little towards the camera, without writing depth.
    pass_.current = nullptr;  // the sky's program is in use now
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    batches.clear();
    for (const DrawItem* d : decals)
        batches.push_back({d, {d}});
    DrawBatches(batches);
    glDisable(GL_POLYGON_OFFSET_FILL);

    // Blended shapes from far to near; neighbours that share a look still share a draw.
    std::stable_sort(blended.begin(), blended.end(), [&](const DrawItem* a, const DrawItem* b) {
        return distance2(a) > distance2(b);
    });
    glDisable(GL_CULL_FACE);
    batches.clear();
    for (const DrawItem* d : blended) {
        bool joins = !batches.empty() && batches.back().first->blend == d->blend &&
                     batches.back().first->texture.key == d->texture.key &&
                     batches.back().first->lit == d->lit &&
                     LookFlags(*batches.back().first) == LookFlags(*d) &&
                     batches.back().first->shape == d->shape &&
                     batches.back().first->mesh.key == d->mesh.key;
        if (joins)
            batches.back().items.push_back(d);
        else
            batches.push_back({d, {d}});
    }
    DrawBatches(batches);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

void Renderer::SetLitUniforms(GlProgram& program, const RenderFrame& frame,
                              const CameraSetup& setup) {
    const SkyItem& sky = frame.sky;
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(setup.viewProjection));
    SetVec3(program, "uCameraPosition", setup.position);
    // The ambient light as a hemisphere: more from the sky, in the sky's colour, than from the
    // ground.
    SetVec3(program, "uAmbientSky", Tinted(sky.ambient * 1.25f, sky.zenith, 0.35f));
    SetVec3(program, "uAmbientGround", Tinted(sky.ambient * 0.7f, sky.ground, 0.5f));
    SetVec3(program, "uSkyZenith", sky.zenith * sky.exposure);
    SetVec3(program, "uSkyHorizon", sky.horizon * sky.exposure);
    SetVec3(program, "uFogColor", sky.fogColor);
    glUniform4f(program.Uniform("uFog"), static_cast<float>(sky.fog),
                std::max(0.0f, sky.fogDensity), sky.fogStart, sky.fogEnd);
    glUniform1i(program.Uniform("uTexture"), 0);
    glUniform1i(program.Uniform("uShadowMap"), 1);
    glUniformMatrix4fv(program.Uniform("uShadowMatrix"), 1, GL_FALSE,
                       glm::value_ptr(pass_.shadowMatrix));
    glUniform1f(program.Uniform("uShadowOffset"), pass_.shadowOffset);
    glUniform1f(program.Uniform("uGlow"), pass_.glow);
}

void Renderer::SetLightUniforms(LitVariant& variant, LightChoice::Set set) {
    if (variant.lightsPass == pass_.id && variant.lights == set) return;
    variant.lightsPass = pass_.id;
    variant.lights = set;
    std::array<Vec4, kMaxLights> position{}, direction{}, color{};
    LightChoice::Pack(pass_.lights, set, position.data(), direction.data(), color.data());
    GlProgram& program = variant.program;
    glUniform4fv(program.Uniform("uLightPosition"), kMaxLights, glm::value_ptr(position[0]));
    glUniform4fv(program.Uniform("uLightDirection"), kMaxLights, glm::value_ptr(direction[0]));
    glUniform4fv(program.Uniform("uLightColor"), kMaxLights, glm::value_ptr(color[0]));
}

void Renderer::ChooseLights(const RenderFrame& frame, const CameraItem& camera) {
    const float darkness = frame.sky.Darkness();
    pass_.glow = features_.nightLights ? darkness : 0.0f;
    pass_.lights = LightChoice::ForCamera(frame, camera, features_.nightLights ? darkness : 0.0f);
    lightNear_ = camera.nearClip;
}

void Renderer::SplitByLights(std::vector<Batch>& batches) {
    const LightChoice::Set all = LightChoice::All(pass_.lights);
    for (Batch& b : batches)
        b.lights = all;
    LightChoice::Set directional = 0;
    for (std::size_t i = 0; i < pass_.lights.size(); ++i)
        if (pass_.lights[i].kind == LightKind::Directional) directional |= 1u << i;
    if ((all & ~directional) == 0 || lampCuts_ == LampCuts::None) return;
    GLint box[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    cameraBox_ = {box[0], box[1], box[0] + box[2], box[1] + box[3]};
    const CameraSetup& setup = *pass_.setup;
    LightChoice::View view;
    view.position = setup.position;
    view.forward = setup.forward;
    view.tanX = glm::length(setup.right);
    view.tanY = glm::length(setup.up);
    view.right = setup.right / std::max(view.tanX, 1e-6f);
    view.up = setup.up / std::max(view.tanY, 1e-6f);
    view.nearClip = lightNear_;
    const std::vector<LightChoice::PixelRect> reach =
        LightChoice::Reach(pass_.lights, view, cameraBox_);
    // What a draw of its own must save to pay for itself, in pixels times lights, and what
    // drawing a vertex again costs in the same measure.
    const bool every = lampCuts_ == LampCuts::Every;
    const double kDrawWorth = every ? 0.0 : 12000.0, kIndexWorth = every ? 0.0 : 8.0;

    struct Shown {
        const DrawItem* item;
        LightChoice::Set lights;
        LightChoice::PixelRect rect;  // where the shape can show
        // Where each light can light it: what of it lies in the light's reach, on screen.
        std::array<LightChoice::PixelRect, kMaxLights> lit;
    };
    struct Group {
        LightChoice::Set lights = 0;
        std::vector<const Shown*> shapes;
    };
    auto cost = [](const Group& g) {
        double pixels = 0.0;
        for (const Shown* s : g.shapes)
            pixels += static_cast<double>(s->rect.area());
        return pixels;
    };
    std::vector<Batch> split;
    split.reserve(batches.size());
    std::vector<Shown> shown;
    std::vector<Group> groups;
    for (Batch& b : batches) {
        if (!b.first->lit || b.items.empty()) {
            split.push_back(std::move(b));
            continue;
        }
        const GpuMesh& mesh = MeshFor(*b.first);
        const bool opaque = b.first->blend == BlendMode::Opaque;
        // Each shape takes only the lamps whose range reaches its bounds, in space and on the
        // screen.
        shown.clear();
        for (const DrawItem* d : b.items) {
            const Mat4& m = d->model;
            const Vec3 centre = Vec3(m * Vec4(mesh.centre, 1.0f));
            const Vec3 half = glm::abs(glm::mat3(m)[0]) * mesh.halfSize.x +
                              glm::abs(glm::mat3(m)[1]) * mesh.halfSize.y +
                              glm::abs(glm::mat3(m)[2]) * mesh.halfSize.z;
            const Vec3 low = centre - half, high = centre + half;
            Shown& s = shown.emplace_back(
                Shown{d, 0, LightChoice::BoxOnScreen(view, low, high, cameraBox_), {}});
            for (std::size_t i = 0; i < reach.size() && i < kMaxLights; ++i) {
                const LightItem& l = pass_.lights[i];
                LightChoice::PixelRect& lit = s.lit[i];
                if (l.kind == LightKind::Directional) {
                    lit = s.rect;
                } else {
                    const float range = std::max(l.range, 0.0f) * 1.001f;
                    if (!LightChoice::Touches(l.position, range, low, high)) continue;
                    lit = reach[i].Meet(
                        LightChoice::BoxOnScreen(view, glm::max(low, l.position - range),
                                                 glm::min(high, l.position + range), cameraBox_));
                }
                if (!lit.empty()) s.lights |= 1u << i;
            }
        }
        // Opaque shapes that take the same lamps are drawn together, nearest first as before;
        // blended ones keep their order from far to near, so only neighbours share a draw.
        // A group that saves less than a draw costs joins the others, with their lamps.
        groups.clear();
        LightChoice::Set every = 0;
        for (const Shown& s : shown) {
            every |= s.lights;
            Group* into = nullptr;
            if (opaque) {
                for (Group& g : groups)
                    if (g.lights == s.lights) into = &g;
            } else if (!groups.empty() && groups.back().lights == s.lights) {
                into = &groups.back();
            }
            if (into == nullptr) into = &groups.emplace_back(Group{s.lights, {}});
            into->shapes.push_back(&s);
        }
        std::vector<Group> kept;
        for (Group& g : groups) {
            const double saved =
                cost(g) * (LightChoice::Count(every) - LightChoice::Count(g.lights));
            Group* joins = nullptr;
            if (saved < kDrawWorth && !kept.empty()) joins = opaque ? &kept.front() : &kept.back();
            if (joins == nullptr) {
                kept.push_back(std::move(g));
                continue;
            }
            joins->lights |= g.lights;
            for (const Shown* s : g.shapes)
                joins->shapes.push_back(s);
            if (opaque)  // nearest first again
                std::stable_sort(joins->shapes.begin(), joins->shapes.end(),
                                 [](const Shown* a, const Shown* c) { return a < c; });
        }
        // A group that covers much of the view and takes lamps is drawn once for each part
        // of the screen with the lamps that reach that part, each part with only the shapes
        // in it: a wide ground under two street lamps pays for them only in their pools.
        for (const Group& g : kept) {
            LightChoice::PixelRect area;
            std::vector<LightChoice::PixelRect> groupReach(reach.size());
            for (const Shown* s : g.shapes) {
                area = area.Join(s->rect);
                for (std::size_t i = 0; i < groupReach.size() && i < kMaxLights; ++i)
                    groupReach[i] = groupReach[i].Join(s->lit[i]);
            }
            std::vector<Batch> parts;
            double saved = 0.0, again = 0.0;
            if ((g.lights & ~directional) != 0)
                for (const LightChoice::Region& r :
                     LightChoice::Regions(groupReach, g.lights, area)) {
                    Batch part{nullptr, {}, 0, r.rect};
                    double pixels = 0.0;
                    for (const Shown* s : g.shapes) {
                        const LightChoice::PixelRect in = s->rect.Meet(r.rect);
                        if (in.empty()) continue;
                        if (part.first == nullptr) part.first = s->item;
                        part.items.push_back(s->item);
                        for (std::size_t i = 0; i < groupReach.size() && i < kMaxLights; ++i)
                            if ((s->lights & r.lights & (1u << i)) != 0 &&
                                !s->lit[i].Meet(r.rect).empty())
                                part.lights |= 1u << i;
                        pixels += static_cast<double>(in.area());
                    }
                    if (part.first == nullptr) continue;
                    saved +=
                        pixels * (LightChoice::Count(g.lights) - LightChoice::Count(part.lights));
                    again += static_cast<double>(part.items.size());
                    parts.push_back(std::move(part));
                }
            again = (again - static_cast<double>(g.shapes.size())) * mesh.indexCount;
            if (parts.size() > 1 &&
                saved >= kDrawWorth * static_cast<double>(parts.size() - 1) + kIndexWorth * again) {
                for (Batch& part : parts)
                    split.push_back(std::move(part));
                continue;
            }
            Batch whole{g.shapes.front()->item, {}, g.lights, {}};
            for (const Shown* s : g.shapes)
                whole.items.push_back(s->item);
            split.push_back(std::move(whole));
        }
    }
    batches = std::move(split);
}

bool Renderer::DrawShadowMap(const RenderFrame& frame, int cameraIndex, const CameraItem& camera,
                             float aspect) {
    if (pass_.lights.empty() || pass_.lights[0].kind != LightKind::Directional) return false;
    constexpr int kSize = engine::RenderSystem::kShadowMapSize;
    const engine::ShadowFit fit =
        engine::ShadowFit::For(camera.position, camera.rotation, camera.fieldOfView, aspect,
                               camera.farClip, pass_.lights[0].direction, kSize);
    if (!fit.valid) return false;
    ShadowMap& map = shadowMap_;
    if (!map.tried) {
        map.tried = true;
        map.complete = MakeDepthMap(map.depth, map.framebuffer, kSize) &&
                       MakeDepthMap(map.stillDepth, map.stillFramebuffer, kSize);
        if (!map.complete)
            std::fprintf(stderr,
                         "final-shot: the shadow map cannot be made; drawing without "
                         "shadows\n");
    }
    if (!map.complete) return false;

    const Mat4 lightViewProjection = fit.projection * fit.view;
    // Clip space to the map's 0..1.
    const Mat4 toTexture = glm::scale(glm::translate(Mat4{1.0f}, Vec3{0.5f}), Vec3{0.5f});
    pass_.shadowMatrix = toTexture * lightViewProjection;
    // A texel and a half along the normal: enough to clear the slope of any lit face.
    pass_.shadowOffset = 3.0f * fit.radius / static_cast<float>(kSize);

    // Each caster by its mesh and pose. One that stood just so in the last frame is taken to
    // stand still: a map of those alone is kept while the light's square and they stay the
    // same, and each frame starts from a copy of it and adds only what moves (soldiers
    // breathe, so in play something nearly always does). The depth test keeps the nearest
    // of all, so the map is the same whichever casters are drawn first.
    const auto cameraBit = 1u << (cameraIndex & 31);
    std::vector<const DrawItem*> all, still, moving;
    std::unordered_set<std::uint64_t> seen, objects;
    // When the square steps, what comes into it was nowhere in the last frame's map and has no
    // pose to compare: taken to stand still (buildings mostly), it goes into the still map
    // drawn at the step rather than in the next frame's. One that moves after all is drawn
    // with the moving ones from the next frame on, as any caster that starts to move.
    const bool stepped = lightViewProjection != map.square;
    std::uint64_t digest = Digest(glm::value_ptr(lightViewProjection), sizeof(Mat4));
    std::uint64_t stillDigest = digest;
    for (const DrawItem& item : frame.draws) {
        if ((item.shadowCameras & cameraBit) == 0 || !item.castsShadow) continue;
        if ((camera.cullingMask & (1u << (item.layer & 31))) == 0) continue;
        // Ground planes only receive.
        if (!item.mesh && item.shape == Shape::Plane) continue;
        const MeshRef& caster = CasterMesh(item);
        const void* key = caster ? caster.key : &kShapeKeys[static_cast<int>(item.shape)];
        const std::uint32_t version = caster ? caster.version : 0;
        std::uint64_t h = Digest(&key, sizeof key);
        h = Digest(&version, sizeof version, h);
        h = Digest(glm::value_ptr(item.model), sizeof(Mat4), h);
        digest = Digest(&h, sizeof h, digest);
        seen.insert(h);
        if (item.object != 0) objects.insert(item.object);
        all.push_back(&item);
        const bool newcomer = stepped && item.object != 0 && map.objects.count(item.object) == 0;
        if (map.stood.count(h) != 0 || newcomer) {
            still.push_back(&item);
            // Added up, so that the still casters' order in the frame does not matter.
            stillDigest += h * 0x9e3779b97f4a7c15ull;
        } else {
            moving.push_back(&item);
        }
    }
    map.stood = std::move(seen);
    map.objects = std::move(objects);
    map.square = lightViewProjection;
    if (digest == map.holds) return true;
    map.holds = digest;

    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Pushed away from the light by its slope: a surface never shadows itself.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    shadowProgram_.Use();
    glUniformMatrix4fv(shadowProgram_.Uniform("uLightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProjection));
    glViewport(0, 0, kSize, kSize);
    if (still.empty() || moving.empty()) {
        // Nothing to split: everything at once.
        map.stillHolds = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, map.framebuffer);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawCasters(all);
    } else {
        // A new square (the view stepped past its margin) or a new set of still casters: the
        // still map is drawn again at once, so that the next frames need only what moves.
        if (stillDigest != map.stillHolds) {
            map.stillHolds = stillDigest;
            glBindFramebuffer(GL_FRAMEBUFFER, map.stillFramebuffer);
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawCasters(still);
        }
        stats_.shadowKept += static_cast<int>(still.size());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, map.stillFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, map.framebuffer);
        glBlitFramebuffer(0, 0, kSize, kSize, 0, 0, kSize, kSize, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, map.framebuffer);
        DrawCasters(moving);
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthFunc(GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return true;
}

bool Renderer::MakeDepthMap(unsigned& texture, unsigned& framebuffer, int size) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Compared as it is read, with the four nearest texels blended: soft edges a texel
    // wide for one fetch.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return complete;
}

const MeshRef& Renderer::CasterMesh(const DrawItem& item) {
    return item.shadowMesh ? item.shadowMesh : item.mesh;
}

void Renderer::DrawCasters(const std::vector<const DrawItem*>& items) {
    // By mesh, each mesh one instanced draw.
    std::map<const void*, Batch> casters;
    for (const DrawItem* item : items) {
        const MeshRef& caster = CasterMesh(*item);
        Batch& b = casters[caster ? caster.key : &kShapeKeys[static_cast<int>(item->shape)]];
        if (b.first == nullptr) b.first = item;
        b.items.push_back(item);
    }
    for (auto& [key, b] : casters) {
        GpuMesh& mesh = MeshFor(CasterMesh(*b.first), b.first->shape);
        if (mesh.indexCount == 0) continue;
        PackInstances(b.items);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
                     instanceData_.data(), GL_STREAM_DRAW);
        glBindVertexArray(mesh.vao);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.items.size()));
        stats_.shadowCasters += static_cast<int>(b.items.size());
        stats_.shadowTriangles += mesh.indexCount / 3 * static_cast<int>(b.items.size());
    }
}

void Renderer::PackInstances(const std::vector<const DrawItem*>& items) {
    instanceData_.resize(items.size() * kFloatsPerInstance);
    float* out = instanceData_.data();
    for (const DrawItem* d : items) {
        const float* m = glm::value_ptr(d->model);
        std::copy(m, m + 16, out);
        out[16] = d->color.r;
        out[17] = d->color.g;
        out[18] = d->color.b;
        out[19] = d->color.a;
        out[20] = d->rim.r;
        out[21] = d->rim.g;
        out[22] = d->rim.b;
        out[23] = d->rim.a;
        out[24] = d->emission.r;
        out[25] = d->emission.g;
        out[26] = d->emission.b;
        out[27] = d->gloss;
        // Texture repeats per unit of the mesh's u and v: a pattern repeats every tile metres
        // whatever the shape's size.
        float* tiling = out + 28;
        tiling[0] = tiling[1] = 1.0f;
        tiling[2] = kMeshUv;
        tiling[3] = 1.0f;
        if (d->patterned) {
            const float perMetre = 1.0f / std::max(d->tile, 0.01f);
            const float sx = glm::length(Vec3(d->model[0]));
            const float sy = glm::length(Vec3(d->model[1]));
            const float round = engine::math::kPi * sx;  // once around a unit-diameter shape
            tiling[0] = tiling[1] = tiling[3] = perMetre;
            tiling[2] = kBoxUv;
            if (!d->mesh && (d->shape == Shape::Cylinder || d->shape == Shape::Capsule)) {
                tiling[0] = round * perMetre;
                tiling[1] = 2.0f * sy * perMetre;  // unit height 2
                tiling[2] = kStretchedUv;
            } else if (!d->mesh && d->shape == Shape::Sphere) {
                tiling[0] = round * perMetre;
                tiling[1] = round * 0.5f * perMetre;
                tiling[2] = kStretchedUv;
            }
        }
        out += kFloatsPerInstance;
    }
}

void Renderer::DrawBatches(std::vector<Batch>& batches) {
    SplitByLights(batches);
    glActiveTexture(GL_TEXTURE0);
    for (Batch& b : batches) {
        const DrawItem& look = *b.first;
        GpuMesh& mesh = MeshFor(look);
        if (mesh.indexCount == 0) continue;
        PackInstances(b.items);
        bool additive = look.blend == BlendMode::Additive;
        const RenderFrame& frame = *pass_.frame;
        const bool patterned = look.patterned && features_.patterns;
        LitLook wanted;
        wanted.lights = look.lit ? LightChoice::Count(b.lights) : 0;
        wanted.directional = LightChoice::Count(
            b.lights & LightChoice::OfKind(pass_.lights, LightKind::Directional));
        wanted.spots = (b.lights & LightChoice::OfKind(pass_.lights, LightKind::Spot)) != 0;
        wanted.fog = static_cast<int>(frame.sky.fog);
        wanted.lit = look.lit;
        wanted.additive = additive;
        wanted.textured = look.texture.key != nullptr && (!look.patterned || patterned);
        wanted.patterned = patterned;
        wanted.shadow = look.lit && pass_.shadow && (b.lights & 1u) != 0 &&
                        pass_.lights[0].kind == LightKind::Directional;
        wanted.rim = look.lit && features_.rim && (LookFlags(look) & 2) != 0;
        wanted.reflect = look.lit && look.gloss > 0.0f;
        std::string error;
        LitVariant* variant = LitVariantFor(wanted, error);
        if (variant == nullptr) {
            if (!shaderErrorSaid_) std::fprintf(stderr, "final-shot: %s\n", error.c_str());
            shaderErrorSaid_ = true;
            continue;
        }
        if (pass_.current != &variant->program) {
            variant->program.Use();
            pass_.current = &variant->program;
        }
        if (variant->pass != pass_.id) {
            SetLitUniforms(variant->program, frame, *pass_.setup);
            variant->pass = pass_.id;
        }
        if (look.lit) SetLightUniforms(*variant, b.lights);
        ScissorTo(b.scissor);
        if (wanted.textured) glBindTexture(GL_TEXTURE_2D, textures_.Get(look.texture));
        if (additive)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
                     instanceData_.data(), GL_STREAM_DRAW);
        glBindVertexArray(mesh.vao);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.items.size()));
        ++stats_.drawCalls;
        stats_.instances += static_cast<int>(b.items.size());
    }
    glBindVertexArray(0);
    ScissorTo({});
}

void Renderer::ScissorTo(const LightChoice::PixelRect& rect) {
    const LightChoice::PixelRect& to = rect.empty() ? cameraBox_ : rect;
    if (!scissored_ && rect.empty()) return;
    glScissor(to.x0, to.y0, to.x1 - to.x0, to.y1 - to.y0);
    scissored_ = !rect.empty();
}

void Renderer::DrawSky(const RenderFrame& frame, const CameraSetup& setup) {
    const SkyItem& sky = frame.sky;
    const float stars = sky.Darkness();
    std::string error;
    GlProgram* program = SkyProgram(stars > 0.0f, error);
    if (program == nullptr) return;
    program->Use();
    SetVec3(*program, "uForward", setup.forward);
    SetVec3(*program, "uRight", setup.right);
    SetVec3(*program, "uUp", setup.up);
    SetVec3(*program, "uZenith", sky.zenith);
    SetVec3(*program, "uHorizon", sky.horizon);
    SetVec3(*program, "uGround", sky.ground);
    SetVec3(*program, "uSun", sky.sun);
    glUniform1f(program->Uniform("uExposure"), sky.exposure);
    SetVec3(*program, "uSunDirection", SunDirection(frame));
    // Stars come out as the zenith darkens.
    glUniform1f(program->Uniform("uStars"), stars);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

Image Renderer::ReadPixels(int width, int height) const {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL reads bottom row first; images are top row first.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(image.rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    return image;
}

void Renderer::ReleaseUnusedMeshes() {
    constexpr std::int64_t kUnusedFrames = 300;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (!it->second.builtIn && frame_ - it->second.lastUsed > kUnusedFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ebo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace desktop
