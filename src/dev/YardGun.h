#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace shooter {
class PlayerController;
}

namespace dev {

// The demonstration yard's rifle: automatic hit-scan fire from the camera with a magazine and
// reloads, camera kick and climb, the kit's shot effects and damage to anything damageable,
// and grenades thrown on the grenade input. The game's weapons replace it in the missions.
class YardGun : public engine::Component {
public:
    float damage = 40.0f;
    float range = 150.0f;
    float fireRate = 0.12f;
    int bulletsPerClip = 30;
    int bulletsLeft = 30;
    int ammo = 240;
    float reloadTime = 1.6f;
    float readyTime = 0.4f;
    float force = 3.0f;
    int grenades = 5;
    float throwSpeed = 14.0f;

    void InitializeWeapon();
    void Awake() override;
    void Update() override;

private:
    void Shoot();
    engine::Ref<shooter::PlayerController> player_;
    int grenadeEntry_ = 0;
    double readyAt_ = 0.0;
    double nextShot_ = 0.0;
    double reloadDone_ = -1.0;
};

}  // namespace dev
