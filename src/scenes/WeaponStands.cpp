/*
 * Creates a stand whose "models" child holds one hidden object per weapon name, and records each
 * in the caller's array. The mesh goes on an inner "body" that carries the fitting scale and
 * offset, so the outer object's own transform stays free for whoever displays it.
 */
#include "scenes/WeaponStands.h"

#include <algorithm>

#include "data/WeaponTable.h"
#include "platform/engine/World.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/PartModel.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;

GameObject* BuildWeaponStand(engine::World& world, const data::WeaponTable& weapons,
                             GameObject* parent, const std::string& name,
                             std::array<engine::Ref<GameObject>, 10>& models) {
    GameObject* stand = world.CreateObject(name, &parent->transform());
    GameObject* holder = world.CreateObject("models", &stand->transform());
    for (int i = 0; i < 10; ++i) {
        const data::WeaponSpec* spec = weapons.Find(kWeaponObjectNames[i]);
        GameObject* model = world.CreateObject(kWeaponObjectNames[i], &holder->transform());
        // A name the table does not know still gets an empty object, so the array's indices keep
        // matching the weapon numbers.
        if (spec != nullptr) {
            float front = 0.0f, back = 0.0f;
            engine::PartModel::Extent(spec->model, &front, &back);
            // The floor of 0.1 keeps the divisions below from meeting a zero length.
            const float length = std::max(front - back, 0.1f);
            GameObject* body = world.CreateObject("body", &model->transform());
            body->transform().SetLocalScale(Vec3{1.0f / length});
            // Centres the weapon on its origin. With front 0.6 and back -0.2 the scale is 1.25 and
            // the offset -0.25, so the ends land at 0.5 and -0.5.
            body->transform().SetLocalPosition(Vec3{0.0f, 0.0f, -(front + back) * 0.5f / length});
            // Lifted a little: the mission's dark steel would vanish into the dusk.
            engine::PartModel look =
                engine::PartModel::Build(spec->name, spec->model, [](const Vec4& c) {
                    return Vec4{c.r * 1.5f + 0.08f, c.g * 1.5f + 0.08f, c.b * 1.5f + 0.08f, 1.0f};
                });
            auto* renderer = body->AddComponent<engine::MeshRenderer>();
            renderer->SetMesh(look.mesh);
            renderer->SetSharedMaterial(look.material);
        }
        model->SetActive(false);
        models[static_cast<std::size_t>(i)] = model;
    }
    return stand;
}

}  // namespace scenes
