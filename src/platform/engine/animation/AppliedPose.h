#pragma once

#include "platform/engine/animation/AnimationClip.h"

namespace engine {

class Transform;

// The offset an animation player last laid on its object. Each frame the old offset is taken
// off and the new one laid on, so other code may move the same object (sway, bob, aim) and
// the clip's kick still adds to wherever it is.
class AppliedPose {
public:
    // Replaces the applied offset with pose. Leaves the transform untouched while both are
    // the rest pose, so a still clip costs the physics no transform change.
    void Apply(Transform& transform, const ClipPose& pose);
    // Takes the applied offset off again.
    void Clear(Transform& transform) { Apply(transform, ClipPose{}); }

    // Mixes two offsets: t = 0 gives a, 1 gives b.
    static ClipPose Mix(const ClipPose& a, const ClipPose& b, float t);

private:
    ClipPose applied_;
    bool atRest_ = true;
};

}  // namespace engine
