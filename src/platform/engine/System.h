#pragma once

namespace engine {

// A world-wide service with a say in the frame: physics, audio, input, the preferences store,
// the renderer. The world owns its systems and calls them in the order they were added, at
// fixed points of each frame (see World::Step).
class System {
public:
    virtual ~System() = default;
    // Start of the frame, before any game hook: input devices are read here.
    virtual void BeginFrame() {}
    // After each fixed step's FixedUpdate hooks: physics steps here.
    virtual void FixedStep(float /*step*/) {}
    // After LateUpdate: drawing and audio mixing happen here.
    virtual void Render() {}
    // Last thing in the frame, after deferred destroys and scene loads: the store commits here.
    virtual void EndFrame() {}
    // Around a scene load: before the old scene's objects go, and after the new scene is built
    // and awake.
    virtual void SceneUnloading() {}
    virtual void SceneLoaded() {}
    // When the world ends (quit or destruction), after every object is gone; in the reverse
    // order of adding, so a system can still use the ones added before it.
    virtual void Shutdown() {}
};

}  // namespace engine
