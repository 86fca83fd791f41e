/*
 * Keeps a material's named colours and numbers in two maps and picks its draw order from its
 * shading. The setters ignore non-finite values and otherwise bump the version, even when the
 * value is unchanged. The getters return zero for a missing name, so HasColor is what tells an
 * unset colour from one set to zero.
 */
#include "platform/engine/render/Material.h"

#include <cmath>

namespace engine {

// Writes the map directly rather than through SetColor, so a new material is still at version 0.
Material::Material(std::string n, Shading shading) : name(std::move(n)), shading_(shading) {
    colors_["_Color"] = Vec4{1.0f};
    // Additive effects start at half strength, the usual neutral tint of particle shaders.
    if (shading == Shading::Additive) colors_["_TintColor"] = Vec4{0.5f};
}

std::shared_ptr<Material> Material::Sky(std::string name, const Vec4& zenith, const Vec4& horizon,
                                        const Vec4& ground, const Vec4& sun, float exposure) {
    auto m = std::make_shared<Material>(std::move(name), Shading::Sky);
    m->SetColor("_SkyTint", zenith);
    m->SetColor("_HorizonColor", horizon);
    m->SetColor("_GroundColor", ground);
    m->SetColor("_SunColor", sun);
    m->SetFloat("_Exposure", exposure);
    return m;
}

int Material::renderQueue() const {
    // A negative queue means unset, so SetRenderQueue(-1) goes back to the shading's default.
    if (renderQueue_ >= 0) return renderQueue_;
    switch (shading_) {
        case Shading::Sky:
            return 1000;
        case Shading::Additive:
        case Shading::Transparent:
            return 3000;
        default:
            return 2000;
    }
}

void Material::SetColor(std::string_view property, const Vec4& c) {
    // Leaving before the bump keeps both the old value and the version.
    if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b) || !std::isfinite(c.a))
        return;
    ++version_;
    // The map's std::less<> finds a string_view without building a string; one is built only for a
    // new name.
    auto it = colors_.find(property);
    if (it != colors_.end())
        it->second = c;
    else
        colors_.emplace(std::string(property), c);
}

const Vec4& Material::GetColor(std::string_view property) const {
    // Static because the caller gets a reference, which must outlive this call.
    static const Vec4 kNone{0.0f};
    auto it = colors_.find(property);
    return it == colors_.end() ? kNone : it->second;
}

bool Material::HasColor(std::string_view property) const {
    return colors_.contains(property);
}

void Material::SetFloat(std::string_view property, float v) {
    if (!std::isfinite(v)) return;
    ++version_;
    auto it = floats_.find(property);
    if (it != floats_.end())
        it->second = v;
    else
        floats_.emplace(std::string(property), v);
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

}  // namespace engine
