#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class World;

// Object templates by resource path ("Bullet/Bullet"). A template is a builder that creates
// the object (and its children) and returns the root; World::Instantiate runs it in a build
// scope, so the new objects wake only once they are complete and placed.
class Resources {
public:
    using Builder = std::function<GameObject*(World&)>;

    void Register(std::string path, Builder builder);
    bool Has(std::string_view path) const;
    const Builder* Find(std::string_view path) const;

private:
    std::map<std::string, Builder, std::less<>> builders_;
};

}  // namespace engine
