/*
 * Builds a quad whose texture is drawn dot by dot from a small letter table, and moves it once it
 * is shown. Build leaves the object inactive under the enemy; its first activation detaches it,
 * records the spot where it stood and schedules its destruction. From then on LateUpdate places it
 * afresh from that fixed spot and the chosen camera.
 */
#include "enemies/HeadShotTextControl.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "platform/engine/World.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/Texture2D.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace enemies {

namespace {

// The marker's letters, five columns by seven rows, the top row first.
using Glyph = std::array<std::string_view, 7>;
// Must hold a glyph for each character of kText, because LetterTexture dereferences the lookup
// result directly.
constexpr std::pair<char, Glyph> kGlyphs[] = {
    {'H', {"X...X", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"}},
    {'E', {"XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "XXXXX"}},
    {'A', {".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"}},
    {'D', {"XXXX.", "X...X", "X...X", "X...X", "X...X", "X...X", "XXXX."}},
    {'S', {".XXXX", "X....", "X....", ".XXX.", "....X", "....X", "XXXX."}},
    {'O', {".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."}},
    {'T', {"XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "..X.."}},
};
constexpr std::string_view kText = "HEADSHOT";
constexpr int kCell = 4;  // texture pixels per glyph dot

std::shared_ptr<engine::Texture2D> LetterTexture() {
    // A letter takes six dots, five for the glyph and one for the gap, after one dot of left
    // margin: 8 * 6 + 1 = 49 dots, or 196 pixels. Seven rows with a blank dot above and below make
    // 9 * 4 = 36 pixels of height.
    constexpr int columns = static_cast<int>(kText.size()) * 6 + 1;
    auto texture = std::make_shared<engine::Texture2D>(columns * kCell, 9 * kCell,
                                                       engine::Vec4{0.0f, 0.0f, 0.0f, 0.0f});
    texture->name = "HEADSHOT";
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    const engine::Vec4 ink{1.0f, 0.2f, 0.1f, 1.0f};
    for (size_t i = 0; i < kText.size(); ++i) {
        const Glyph* glyph = nullptr;
        for (const auto& [c, g] : kGlyphs)
            if (c == kText[i]) glyph = &g;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col) {
                if ((*glyph)[row][col] != 'X') continue;
                int x0 = (1 + static_cast<int>(i) * 6 + col) * kCell;
                // Glyph row 0 starts at y = 28 and row 6 at y = 4, which leaves one blank dot over
                // and under the word.
                int y0 = (7 - row) * kCell;  // row 0 of the texture is the bottom
                for (int dy = 0; dy < kCell; ++dy)
                    for (int dx = 0; dx < kCell; ++dx)
                        texture->SetPixel(x0 + dx, y0 + dy, ink);
            }
    }
    texture->Apply();
    return texture;
}

}  // namespace

engine::GameObject* HeadShotTextControl::Build(engine::World& world, engine::Transform& enemy,
                                               float height) {
    engine::GameObject* marker = world.CreateObject("HeadShotMarker", &enemy);
    marker->transform().SetLocalPosition(engine::Vec3{0.0f, height, 0.0f});
    // The ratio 1.6 / 0.3 = 5.3 is close to the texture's 196 / 36 = 5.4, so the dots look nearly
    // square.
    marker->transform().SetLocalScale(engine::Vec3{1.6f, 0.3f, 1.0f});
    auto* renderer = marker->AddComponent<engine::MeshRenderer>();
    renderer->SetShape(engine::PrimitiveShape::Quad);
    auto material = std::make_shared<engine::Material>("headshot", engine::Shading::Transparent);
    material->mainTexture = LetterTexture();
    renderer->SetSharedMaterial(material);
    marker->AddComponent<HeadShotTextControl>();
    marker->SetActive(false);
    return marker;
}

void HeadShotTextControl::OnEnable() {
    // A second enable would otherwise take the already shifted position as shownAt_ and schedule
    // another Hide.
    if (shown_) return;
    shown_ = true;
    transform().SetParent(nullptr, true);
    shownAt_ = transform().position();
    Invoke(&HeadShotTextControl::Hide, kLifetime);
}

void HeadShotTextControl::Hide() {
    world().Destroy(&gameObject());
}

void HeadShotTextControl::LateUpdate() {
    engine::Transform* look = nullptr;
    // A stored 1 selects the bullet camera with no fallback to the main one: if that link is
    // empty, the marker keeps its last pose.
    if (progress::ProgressStore(world()).GetInt(progress::key::kLastBulletHeadShot) == 1)
        look = BulletAnimCam ? &BulletAnimCam->transform() : nullptr;
    else if (engine::Camera* main = engine::Camera::main(world()))
        look = &main->transform();
    if (look == nullptr) return;
    // Measured from shownAt_, not from the current position, so the shift does not add up frame
    // after frame. The shift is 1.5 or half the distance, whichever is less: an eye 10 away gives
    // 1.5, an eye 2 away gives 1, so the marker stays short of the eye.
    const engine::Vec3 toEye = look->position() - shownAt_;
    const float distance = glm::length(toEye);
    if (distance > 0.0f)
        transform().SetPosition(shownAt_ +
                                toEye * (std::min(kTowardEye, 0.5f * distance) / distance));
    // The quad shows its face along its back axis: it turns its forward away from the eye.
    transform().SetForward(transform().position() - look->position());
}

}  // namespace enemies
