/*
 * Records requests to change scene and tells the world which one is due. LoadScene and
 * LoadSceneAsync only note the index; nothing is built until TakeDueLoad hands it out.
 */
#include "platform/engine/SceneManager.h"

#include "platform/engine/World.h"

namespace engine {

void SceneManager::Register(int index, std::string name, Builder builder) {
    scenes_[index] = Scene{std::move(name), std::move(builder)};
}

const std::string& SceneManager::NameOf(int index) const {
    // A lasting empty string, since the function returns a reference.
    static const std::string kNone;
    auto it = scenes_.find(index);
    return it == scenes_.end() ? kNone : it->second.name;
}

void SceneManager::LoadScene(int index) {
    if (!IsRegistered(index)) {
        world_->log().Error("scene " + std::to_string(index) + " is not registered");
        return;
    }
    // A second request in the same frame replaces the first.
    pending_ = index;
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(int index) {
    auto load = std::make_shared<SceneLoad>();
    load->index = index;
    if (!IsRegistered(index)) {
        world_->log().Error("scene " + std::to_string(index) + " is not registered");
        // The refused load is returned but not kept, so its progress stays 0 and isDone stays
        // false.
        return load;
    }
    load->progress = 0.1f;
    async_ = load;
    asyncFramesLeft_ = 1;
    return load;
}

int SceneManager::TakeDueLoad() {
    if (pending_ >= 0) {
        // A direct load overrides a background one still on its way.
        int index = pending_;
        pending_ = -1;
        if (async_) async_.reset();
        return index;
    }
    if (!async_) return -1;
    // Requested in frame 10, the load finds 1 left at that frame's end and waits; at the end of
    // frame 11 it finds 0 and is handed out.
    if (asyncFramesLeft_-- > 0) {
        async_->progress = 0.9f;
        return -1;
    }
    int index = async_->index;
    async_->isDone = true;
    async_->progress = 1.0f;
    async_.reset();
    return index;
}

}  // namespace engine
