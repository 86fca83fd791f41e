#pragma once

#include "platform/engine/Math.h"

namespace engine {

// Where the sun's (or the moon's) shadow map lies for one camera: a square seen from the
// light that holds the near part of the camera's view. The square is fitted to a sphere
// around that part, whose size depends only on the field of view, and its centre moves in
// whole texels of the map: turning or moving the camera slides the map under the world
// instead of resampling it, so shadow edges stay still instead of shimmering. It moves in
// coarse steps (an eighth of its side) and holds the sphere wherever it lies within one, so
// small turns and steps leave it where it is.
struct ShadowFit {
    Mat4 view{1.0f};        // world to light space (left-handed, +z along the light)
    Mat4 projection{1.0f};  // light space to clip space, depth 0 at the light's end
    Vec3 centre{0.0f};
    float radius = 0.0f;  // half the square's side, metres
    float reach = 0.0f;   // how far towards the light casters are gathered, metres
    Vec3 lightDirection{0.0f, -1.0f, 0.0f};
    bool valid = false;

    // For a camera at position looking along rotation's +z with that vertical field of view
    // (degrees) and aspect, drawing out to farClip; lightDirection is where the light shines.
    static ShadowFit For(const Vec3& position, const Quat& rotation, float fieldOfView,
                         float aspect, float farClip, const Vec3& lightDirection, int mapSize);
    // Whether a sphere of that centre and radius can throw a shadow into the square.
    bool Reaches(const Vec3& sphereCentre, float sphereRadius) const;
    // How far ahead of the camera shadows are drawn for that field of view: farther as the
    // view narrows, so a scope sees shadows under distant targets.
    static float Distance(float fieldOfView);
};

}  // namespace engine
