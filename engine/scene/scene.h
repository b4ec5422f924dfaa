#pragma once

#include <string>
#include <vector>

namespace engine {

class SceneObject;
class World;

enum class LoadSceneMode { Single, Additive };

// A loaded set of root objects. Owned by its World; objects are owned by the World too and only
// point at the scene they belong to.
class Scene {
public:
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    bool isPersistent() const { return persistent_; }
    int handle() const { return handle_; }
    std::vector<SceneObject*> GetRootObjects() const;

private:
    friend class World;
    Scene(World& world, std::string name, int handle, bool persistent)
        : world_(&world), name_(std::move(name)), handle_(handle), persistent_(persistent) {}

    World* world_;
    std::string name_;
    int handle_;
    bool persistent_;
    bool loaded_ = true;
    bool loading_ = false;  // being built by LoadSceneAsync: hidden, but not to be freed
};

}  // namespace engine
