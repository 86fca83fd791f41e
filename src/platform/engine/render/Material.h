#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/render/SurfacePattern.h"
#include "platform/engine/render/Texture2D.h"

namespace engine {

// How a material is drawn: lit by the scene's lights, flat, added onto what is behind it
// (muzzle flashes, sparks), blended by its alpha, or as the sky around the scene.
enum class Shading { Lit, Unlit, Additive, Transparent, Sky };

// What a surface looks like: a shading, named colour and number properties and an optional
// main texture. The named properties are what the shaders read: "_Color" (the main colour,
// white by default) for every shading, "_TintColor" for additive effects, and for a sky
// "_SkyTint" (zenith), "_HorizonColor", "_GroundColor", "_SunColor" and "_Exposure".
// Lit surfaces also read:
// - "_RimColor": light along the silhouette, rgb times its alpha as strength (off while the
//   alpha is 0), so that a figure reads against a dark street or a dark sky;
// - "_RimPower": how tightly the rim hugs the outline (3 when unset; higher is thinner);
// - "_EmissionColor": light the surface gives off itself (lit windows, lamp heads), untouched
//   by lights, shadow and haze's darkening;
// - "_Glossiness": 0 to 1, the highlight's strength and the sky mirrored by glass and metal.
// A surface pattern (brick, plaster, ...) is drawn from a texture the renderer paints once,
// repeated every patternSize metres on the surface whatever the object's size; it is ignored
// while a mainTexture is set.
// Materials are shared between renderers until one asks for its own copy.
class Material {
public:
    explicit Material(std::string name, Shading shading = Shading::Lit);
    // A sky: a gradient from the ground through the horizon to the zenith, with a sun.
    static std::shared_ptr<Material> Sky(std::string name, const Vec4& zenith, const Vec4& horizon,
                                         const Vec4& ground, const Vec4& sun,
                                         float exposure = 1.0f);

    std::string name;
    std::shared_ptr<Texture2D> mainTexture;
    Vec2 mainTextureScale{1.0f};
    Vec2 mainTextureOffset{0.0f};
    SurfacePattern pattern = SurfacePattern::None;
    float patternSize = 1.0f;  // metres one repeat of the pattern covers

    Shading shading() const { return shading_; }
    // Draw order: sky 1000, opaque 2000, blended and additive 3000, unless set.
    int renderQueue() const;
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    const Vec4& color() const { return GetColor("_Color"); }
    void SetColor(const Vec4& c) { SetColor("_Color", c); }
    void SetColor(std::string_view property, const Vec4& c);
    // A property never set reads as transparent black.
    const Vec4& GetColor(std::string_view property) const;
    bool HasColor(std::string_view property) const;
    void SetFloat(std::string_view property, float v);
    float GetFloat(std::string_view property) const;
    const std::map<std::string, Vec4, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
    // Bumped by every change of a named property, so that what is read from them can be kept.
    std::uint32_t version() const { return version_; }

private:
    Shading shading_;
    int renderQueue_ = -1;
    std::uint32_t version_ = 0;
    std::map<std::string, Vec4, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace engine
