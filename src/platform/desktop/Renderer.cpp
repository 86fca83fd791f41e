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
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/desktop/ShapeGeometry.h"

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
};
constexpr int kFloatsPerInstance = 20;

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
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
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
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// Compiled once for each look a frame asks for (LIGHT_COUNT lights, FOG_MODE, LIT, ADDITIVE,
// TEXTURED as defines) so that no fragment pays for a branch or a loop bound it does not need:
// on a software renderer the shading of every pixel is processor time.
constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec4 uLightPosition[8];   // xyz position, w kind: 0 directional, 1 point, 2 spot
uniform vec4 uLightDirection[8];  // xyz where it shines, w range
uniform vec4 uLightColor[8];      // rgb colour times intensity, w cosine of the cone's half angle
uniform vec3 uFogColor;
uniform vec4 uFog;                // y density; z start, w end (linear)
out vec4 fragColor;
void main() {
#if TEXTURED
    vec4 base = texture(uTexture, vUv) * vColor;
#else
    vec4 base = vColor;
#endif
    vec3 color = base.rgb;
#if LIT
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    vec3 diffuse = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 specular = vec3(0.0);
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        vec3 l;
        float attenuation = 1.0;
        if (uLightPosition[i].w < 0.5) {
            l = -uLightDirection[i].xyz;
        } else {
            vec3 d = uLightPosition[i].xyz - vWorld;
            float distance = length(d);
            l = d / max(distance, 1e-4);
            float x = clamp(distance / max(uLightDirection[i].w, 1e-4), 0.0, 1.0);
            attenuation = (1.0 - x * x) * (1.0 - x * x);
            if (uLightPosition[i].w > 1.5) {
                float outer = uLightColor[i].w;
                float c = dot(-l, uLightDirection[i].xyz);
                attenuation *= smoothstep(outer, mix(outer, 1.0, 0.25), c);
            }
        }
        float lambert = max(dot(n, l), 0.0);
        diffuse += uLightColor[i].rgb * lambert * attenuation;
        if (lambert > 0.0) {
            // The highlight's power of 48 by squaring: five multiplies instead of a pow.
            vec3 h = normalize(l + toEye);
            float s = max(dot(n, h), 0.0);
            float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16;
            specular += uLightColor[i].rgb * (s32 * s16 * 0.2 * attenuation);
        }
    }
    color = base.rgb * diffuse + specular;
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
    if (up > 0.02) {
        vec3 cell = floor(dir * 220.0);
        float star = step(0.9965, Hash(cell));
        color += vec3(star * (0.5 + 0.5 * Hash(cell + 7.0))) * smoothstep(0.02, 0.2, up) * uStars;
    }
#endif
    fragColor = vec4(color * uExposure, 1.0);
}
)";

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
void main() {
    if (uFill.x > 0.5) {
        float t = fract(atan(vLocal.x, -vLocal.y) / 6.2831853 + 1.0);  // clockwise from the top
        if (fract(t - uFill.y + 1.0) > uFill.z - uFill.y) discard;
    }
    vec4 color = texture(uTexture, vUv) * uColor;
    if (uCorner > 0.0) {
        vec2 q = abs(vLocal) - (uSize * 0.5 - vec2(uCorner));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uCorner;
        color.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    fragColor = color;
}
)";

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

}  // namespace

int Renderer::LitLook::Key() const {
    return lights | fog << 4 | (lit ? 1 : 0) << 6 | (additive ? 1 : 0) << 7 |
           (textured ? 1 : 0) << 8;
}

Renderer::LitVariant* Renderer::LitVariantFor(const LitLook& look, std::string& error) {
    auto found = litVariants_.find(look.Key());
    if (found != litVariants_.end()) return found->second.get();
    auto variant = std::make_unique<LitVariant>();
    std::string defines = "#define LIGHT_COUNT " + std::to_string(look.lights) +
                          "\n#define FOG_MODE " + std::to_string(std::clamp(look.fog, 0, 3)) +
                          "\n#define LIT " + (look.lit ? "1" : "0") + "\n#define ADDITIVE " +
                          (look.additive ? "1" : "0") + "\n#define TEXTURED " +
                          (look.textured ? "1" : "0") + "\n";
    if (!variant->program.Build("lit", kLitVertex, defines + kLitFragment, error)) return nullptr;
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
};

Renderer::Renderer() = default;

bool Renderer::BindSceneTarget(int width, int height) {
    SceneTarget& t = sceneTarget_;
    if (t.framebuffer == 0 || t.width != width || t.height != height) {
        if (t.framebuffer == 0) {
            glGenFramebuffers(1, &t.framebuffer);
            glGenRenderbuffers(1, &t.color);
            glGenRenderbuffers(1, &t.depth);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        t.width = width;
        t.height = height;
        t.complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!t.complete && !sceneTargetSaid_) {
            std::fprintf(stderr,
                         "final-shot: the scene's frame buffer cannot be made; drawing at "
                         "full resolution\n");
            sceneTargetSaid_ = true;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t.complete ? t.framebuffer : 0);
    if (!t.complete) return false;
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

void Renderer::SetSceneScale(float scale) {
    scale_ = std::isfinite(scale) ? std::clamp(scale, kMinSceneScale, 1.0f) : 1.0f;
}

Renderer::~Renderer() {
    if (sceneTarget_.framebuffer != 0) {
        glDeleteFramebuffers(1, &sceneTarget_.framebuffer);
        glDeleteRenderbuffers(1, &sceneTarget_.color);
        glDeleteRenderbuffers(1, &sceneTarget_.depth);
    }
    for (auto& [key, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    if (instanceBuffer_ != 0) glDeleteBuffers(1, &instanceBuffer_);
    if (emptyVao_ != 0) glDeleteVertexArrays(1, &emptyVao_);
    if (quadVao_ != 0) glDeleteVertexArrays(1, &quadVao_);
    if (quadVbo_ != 0) glDeleteBuffers(1, &quadVbo_);
}

bool Renderer::Init(std::string& error) {
    // The commonest looks are built now, so a broken shader is found at start-up and the first
    // frames of a scene do not stall on compiles; the rest are built on first use.
    for (int lights : {0, 1})
        for (bool lit : {false, true})
            if (LitProgram(LitLook{lights, 0, lit, false, false}, error) == nullptr) return false;
    if (SkyProgram(false, error) == nullptr || SkyProgram(true, error) == nullptr ||
        !ui_.Build("ui", kUiVertex, kUiFragment, error))
        return false;
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &emptyVao_);

    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);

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
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, instanceStride,
                          reinterpret_cast<const void*>(16 * sizeof(float)));
    glVertexAttribDivisor(kColor, 1);
    glBindVertexArray(0);
    mesh.indexCount = indexCount;
}

Renderer::GpuMesh& Renderer::MeshFor(const DrawItem& item) {
    const void* key = item.mesh ? item.mesh.key : &kShapeKeys[static_cast<int>(item.shape)];
    GpuMesh& mesh = meshes_[key];
    mesh.lastUsed = frame_;
    mesh.builtIn = !item.mesh;
    if (item.mesh) {
        if (mesh.vao == 0 || mesh.version != item.mesh.version) {
            Upload(mesh, item.mesh.vertices, item.mesh.vertexCount, item.mesh.indices,
                   item.mesh.indexCount);
            mesh.version = item.mesh.version;
        }
    } else if (mesh.vao == 0) {
        ShapeGeometry g = ShapeGeometry::Build(item.shape);
        Upload(mesh, g.vertices.data(), g.vertexCount(), g.indices.data(),
               static_cast<int>(g.indices.size()));
    }
    return mesh;
}

void Renderer::Draw(const RenderFrame& frame, int width, int height) {
    ++frame_;
    stats_ = {};
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1.0f);  // glClearDepth is desktop GL only
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Below full scale the world is drawn into a smaller frame buffer and stretched onto the
    // window; the interface is then drawn over it at the window's own resolution, so text and
    // buttons stay sharp whatever the scene costs.
    const int sceneWidth = std::max(1, static_cast<int>(std::lround(width * scale_)));
    const int sceneHeight = std::max(1, static_cast<int>(std::lround(height * scale_)));
    const bool scaled =
        scale_ < 1.0f && !frame.cameras.empty() && BindSceneTarget(sceneWidth, sceneHeight);
    stats_.sceneWidth = scaled ? sceneWidth : width;
    stats_.sceneHeight = scaled ? sceneHeight : height;

    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(frame.cameras.size()); ++i)
        order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return frame.cameras[static_cast<std::size_t>(a)].depth <
               frame.cameras[static_cast<std::size_t>(b)].depth;
    });
    const auto sceneStart = std::chrono::steady_clock::now();
    for (int i : order)
        DrawCamera(frame, i, stats_.sceneWidth, stats_.sceneHeight);

    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget_.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    if (timeScene_) {
        // What the 3D view alone cost, the part the scale changes: the interface after it
        // costs the same at every scale.
        glFinish();
        stats_.sceneSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - sceneStart).count();
    }
    DrawUi(frame, width, height);
    textures_.EndFrame();
    text_.EndFrame();
    ReleaseUnusedMeshes();
}

void Renderer::DrawCamera(const RenderFrame& frame, int cameraIndex, int width, int height) {
    const CameraItem& camera = frame.cameras[static_cast<std::size_t>(cameraIndex)];
    // A far plane at or before the near plane leaves nothing to see: such a camera draws
    // nothing at all, not even its clear.
    if (!(camera.farClip > camera.nearClip) || camera.nearClip <= 0.0f) return;
    int x = static_cast<int>(std::lround(camera.viewport.x * static_cast<float>(width)));
    int y = static_cast<int>(std::lround(camera.viewport.y * static_cast<float>(height)));
    int w = static_cast<int>(std::lround(camera.viewport.z * static_cast<float>(width)));
    int h = static_cast<int>(std::lround(camera.viewport.w * static_cast<float>(height)));
    if (w <= 0 || h <= 0) return;
    ++stats_.cameras;
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);

    const SkyItem& sky = frame.sky;
    glDepthMask(GL_TRUE);
    switch (camera.clear) {
        case CameraClear::Sky:
            glClearColor(sky.horizon.r, sky.horizon.g, sky.horizon.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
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

    CameraSetup setup;
    setup.position = camera.position;
    setup.forward = camera.rotation * engine::math::kForward;
    Vec3 up = camera.rotation * engine::math::kUp;
    float aspect = static_cast<float>(w) / static_cast<float>(h);
    float fov = std::clamp(camera.fieldOfView, 1.0f, 179.0f) * engine::math::kDeg2Rad;
    Mat4 view = glm::lookAtLH(camera.position, camera.position + setup.forward, up);
    Mat4 projection = glm::perspectiveLH_NO(fov, aspect, camera.nearClip, camera.farClip);
    setup.viewProjection = projection * view;
    float tanHalf = std::tan(fov * 0.5f);
    setup.right = (camera.rotation * engine::math::kRight) * tanHalf * aspect;
    setup.up = up * tanHalf;

    // Sort what this camera sees into opaque batches, decals and blended shapes.
    std::map<std::tuple<const void*, const void*, bool>, Batch> opaque;
    std::vector<const DrawItem*> decals, blended;
    const auto cameraBit = 1u << (cameraIndex & 31);
    for (const DrawItem& item : frame.draws) {
        if ((camera.cullingMask & (1u << (item.layer & 31))) == 0) continue;
        if ((item.cameras & cameraBit) == 0) continue;
        switch (item.blend) {
            case BlendMode::Opaque: {
                const void* meshKey =
                    item.mesh ? item.mesh.key : &kShapeKeys[static_cast<int>(item.shape)];
                Batch& b = opaque[{meshKey, item.texture.key, item.lit}];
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
    pass_ = {&frame, &setup, ++passId_, nullptr};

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
    // The ambient light as a hemisphere: a little more from the sky than from the ground.
    SetVec3(program, "uAmbientSky", sky.ambient * 1.25f);
    SetVec3(program, "uAmbientGround", sky.ambient * 0.7f);
    SetVec3(program, "uFogColor", sky.fogColor);
    glUniform4f(program.Uniform("uFog"), static_cast<float>(sky.fog),
                std::max(0.0f, sky.fogDensity), sky.fogStart, sky.fogEnd);
    glUniform1i(program.Uniform("uTexture"), 0);

    std::array<Vec4, kMaxLights> position{}, direction{}, color{};
    int count = 0;
    for (const LightItem& l : frame.lights) {
        if (count == kMaxLights) break;
        float kind = l.kind == LightKind::Directional ? 0.0f
                     : l.kind == LightKind::Point     ? 1.0f
                                                      : 2.0f;
        position[count] = Vec4(l.position, kind);
        direction[count] =
            Vec4(engine::math::NormalizedOrZero(l.direction), std::max(l.range, 0.0f));
        float halfAngle = std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * engine::math::kDeg2Rad;
        color[count] = Vec4(l.color * std::max(l.intensity, 0.0f), std::cos(halfAngle));
        ++count;
    }
    glUniform4fv(program.Uniform("uLightPosition"), kMaxLights, glm::value_ptr(position[0]));
    glUniform4fv(program.Uniform("uLightDirection"), kMaxLights, glm::value_ptr(direction[0]));
    glUniform4fv(program.Uniform("uLightColor"), kMaxLights, glm::value_ptr(color[0]));
}

void Renderer::DrawBatches(std::vector<Batch>& batches) {
    glActiveTexture(GL_TEXTURE0);
    for (Batch& b : batches) {
        const DrawItem& look = *b.first;
        GpuMesh& mesh = MeshFor(look);
        if (mesh.indexCount == 0) continue;
        instanceData_.resize(b.items.size() * kFloatsPerInstance);
        float* out = instanceData_.data();
        for (const DrawItem* d : b.items) {
            const float* m = glm::value_ptr(d->model);
            std::copy(m, m + 16, out);
            out[16] = d->color.r;
            out[17] = d->color.g;
            out[18] = d->color.b;
            out[19] = d->color.a;
            out += kFloatsPerInstance;
        }
        bool additive = look.blend == BlendMode::Additive;
        const RenderFrame& frame = *pass_.frame;
        LitLook wanted{look.lit ? std::min(static_cast<int>(frame.lights.size()), kMaxLights) : 0,
                       static_cast<int>(frame.sky.fog), look.lit, additive,
                       look.texture.key != nullptr};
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
}

void Renderer::DrawSky(const RenderFrame& frame, const CameraSetup& setup) {
    const SkyItem& sky = frame.sky;
    const float stars = std::clamp(1.0f - Luminance(sky.zenith) * 12.0f, 0.0f, 1.0f);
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

void Renderer::DrawUi(const RenderFrame& frame, int width, int height) {
    if (frame.ui.empty()) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    ui_.Use();
    glUniform1i(ui_.Uniform("uTexture"), 0);
    glUniform2f(ui_.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glBindVertexArray(quadVao_);
    for (const UiItem& item : frame.ui) {
        ++stats_.uiItems;
        if (item.kind != UiItem::Kind::Text) {
            unsigned texture =
                item.kind == UiItem::Kind::Image ? textures_.Get(item.texture) : textures_.White();
            DrawUiQuad(item, texture, item.position, item.size, false);
            continue;
        }
        if (!textReady_ || item.text.empty()) continue;
        int column = static_cast<int>(item.align) % 3;
        int row = static_cast<int>(item.align) / 3;
        int wrap = item.wrap ? static_cast<int>(item.size.x) : 0;
        auto t = text_.Get(item.text, static_cast<int>(std::lround(item.fontSize)), wrap, column);
        if (t.texture == 0) continue;
        Vec2 size{static_cast<float>(t.width), static_cast<float>(t.height)};
        Vec2 slack = item.size - size;
        Vec2 at = item.position + Vec2{slack.x * 0.5f * static_cast<float>(column),
                                       slack.y * 0.5f * static_cast<float>(row)};
        // Whole pixels keep glyphs as sharp as they were rasterised.
        at = glm::floor(at + 0.5f);
        DrawUiQuad(item, t.texture, at, size, true);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void Renderer::DrawUiQuad(const UiItem& item, unsigned texture, Vec2 position, Vec2 size,
                          bool text) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform4f(ui_.Uniform("uRect"), position.x, position.y, size.x, size.y);
    glUniform2f(ui_.Uniform("uSize"), size.x, size.y);
    // Anticlockwise on a screen whose y grows downwards, as the frame's rotation reads.
    glUniform1f(ui_.Uniform("uRotation"), item.rotation * engine::math::kDeg2Rad);
    glUniform4f(ui_.Uniform("uColor"), item.color.r, item.color.g, item.color.b, item.color.a);
    float corner = text ? 0.0f : std::min(item.cornerRadius, std::min(size.x, size.y) * 0.5f);
    glUniform1f(ui_.Uniform("uCorner"), corner);
    float radial = !text && item.fill == FillMethod::Radial ? 1.0f : 0.0f;
    glUniform3f(ui_.Uniform("uFill"), radial, item.fillStart, item.fillEnd);
    glDrawArrays(GL_TRIANGLES, 0, 6);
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
