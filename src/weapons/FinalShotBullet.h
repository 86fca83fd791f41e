#pragma once

namespace engine {
class GameObject;
}

namespace weapons {

// What the bullet of the final-shot camera offers the weapon that fires it: the bullet is
// made from the template "Bullet/Bullet", placed at the weapon's spawner and then told its
// target here. It flies there, plays its camera and deals the kill itself; headZone is the
// struck head part on a head shot, else nullptr.
class FinalShotBullet {
public:
    virtual ~FinalShotBullet() = default;
    virtual void Launch(engine::GameObject& hitObject, engine::GameObject* headZone) = 0;
};

}  // namespace weapons
