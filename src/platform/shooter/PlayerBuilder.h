#pragma once

#include "platform/engine/Math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace shooter {

// What a scene says about its player.
struct PlayerSpec {
    engine::Vec3 position{0.0f};  // the feet
    float yaw = 0.0f;             // degrees, 0 looks along +Z
    float hitPoints = 100.0f;     // also the maximum
    float fieldOfView = 60.0f;
    // A canvas of the player's own with the death fade and the hit marker.
    bool hud = true;
};

// Builds the player, inside a build scope of its own (so a scene may call it inside its own):
//   "FPS Player"   tag "Player", layer player: PlayerController, FPSMovement on a
//                  CharacterController, InputControl
//     "FPS Camera"   tag "MainCamera": Camera (all but the weapon view), AudioListener,
//                    AudioSource, MouseLook, CameraControl
//       "Weapon Camera" tag "weaponCam": Camera drawing the weapon view over the world
//       "FPS Weapons"  layer weaponView: WeaponManager, WeaponAiming and three audio sources
//                      (fire, other, second automatic-fire source) for the weapons, which
//                      take its layer
//     "FPS Body"     the player's visible body, shown in third person
//   "FPS Player HUD" (with hud) a canvas with "Fade", "HitMarker" and DamageFeedback
//                  ("DamageVignette", "HitDirection0".."HitDirection3")
// Returns the player object.
engine::GameObject* BuildPlayer(engine::World& world, const PlayerSpec& spec);

}  // namespace shooter
