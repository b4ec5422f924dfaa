#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace engine {

class World;

// A scene built a piece at a time, one piece at the end of each frame (World::LoadSceneAsync).
class SceneBuild {
public:
    virtual ~SceneBuild() = default;
    // Builds the next piece into the world's active scene. Returns how much of the scene now exists,
    // from 0 to 1 (1 when it is complete), or a negative value after logging why it cannot be built.
    virtual float Step(World& world) = 0;
};

// Starts the build of a named scene; null (after logging why) when there is no such scene.
using StepwiseSceneSource = std::function<std::unique_ptr<SceneBuild>(World& world, std::string_view name)>;

}  // namespace engine
