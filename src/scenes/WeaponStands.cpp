#include "scenes/WeaponStands.h"

#include <algorithm>

#include "data/WeaponTable.h"
#include "platform/engine/World.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"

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
        if (spec != nullptr) {
            float front = 0.0f, back = 0.0f;
            for (const data::WeaponModelPart& part : spec->model) {
                front = std::max(front, part.position.z + part.size.z * 0.5f);
                back = std::min(back, part.position.z - part.size.z * 0.5f);
            }
            const float length = std::max(front - back, 0.1f);
            GameObject* body = world.CreateObject("body", &model->transform());
            body->transform().SetLocalScale(Vec3{1.0f / length});
            body->transform().SetLocalPosition(Vec3{0.0f, 0.0f, -(front + back) * 0.5f / length});
            for (const data::WeaponModelPart& part : spec->model) {
                GameObject* block = world.CreateObject("Part", &body->transform());
                block->transform().SetLocalPosition(part.position);
                block->transform().SetLocalScale(part.size);
                auto* renderer = block->AddComponent<engine::MeshRenderer>();
                renderer->SetShape(part.shape);
                // Lifted a little: the mission's dark steel would vanish into the dusk.
                Vec4 colour = part.color;
                colour = Vec4{colour.r * 1.5f + 0.08f, colour.g * 1.5f + 0.08f,
                              colour.b * 1.5f + 0.08f, 1.0f};
                renderer->material().SetColor(colour);
            }
        }
        model->SetActive(false);
        models[static_cast<std::size_t>(i)] = model;
    }
    return stand;
}

}  // namespace scenes
