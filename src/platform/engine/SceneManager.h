#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class World;

// Progress of a background scene load.
struct SceneLoad {
    int index = -1;
    bool isDone = false;
    float progress = 0.0f;
};

// Scenes by index. A scene is a builder function that creates its objects; loading it destroys
// every object not kept across loads and builds the new scene in one build scope, so every
// Awake and OnEnable of the scene runs before any Start.
class SceneManager {
public:
    using Builder = std::function<void(World&)>;

    void Register(int index, std::string name, Builder builder);
    bool IsRegistered(int index) const { return scenes_.count(index) != 0; }
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    const std::string& NameOf(int index) const;

    // Loads at the end of this frame. An unknown index is refused with a message.
    void LoadScene(int index);
    // Loads in the background: at the end of the next frame, or later.
    std::shared_ptr<SceneLoad> LoadSceneAsync(int index);

    int activeIndex() const { return active_; }
    const std::string& activeName() const { return NameOf(active_); }
    int loadCount() const { return loadCount_; }

private:
    friend class World;
    struct Scene {
        std::string name;
        Builder builder;
    };

    // The load due at the end of this frame, if any (-1 for none).
    int TakeDueLoad();

    World* world_ = nullptr;
    std::map<int, Scene> scenes_;
    int active_ = -1;
    int pending_ = -1;
    int loadCount_ = 0;
    std::shared_ptr<SceneLoad> async_;
    int asyncFramesLeft_ = 0;
};

}  // namespace engine
