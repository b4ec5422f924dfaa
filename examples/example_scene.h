#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/world.h"

namespace DrovaneTools::Examples {

// Builds the example's objects into the world's active scene, after start-up has run; returns false
// (after logging why) when it cannot.
using ExampleBuilder = bool (*)(engine::World& world);

struct ExampleScene {
    const char* name;     // what --scene takes
    const char* summary;  // one line for the usage text
    ExampleBuilder build;
};

// Examples register themselves from their own source file (SY_EXAMPLE_SCENE), so adding one touches
// nothing else. A second registration under a taken name is refused.
bool RegisterExampleScene(const ExampleScene& scene);
const ExampleScene* FindExampleScene(std::string_view name);
// Sorted by name.
const std::vector<ExampleScene>& ExampleScenes();

}  // namespace DrovaneTools::Examples

#define SY_EXAMPLE_SCENE_CAT2(a, b) a##b
#define SY_EXAMPLE_SCENE_CAT(a, b) SY_EXAMPLE_SCENE_CAT2(a, b)
#define SY_EXAMPLE_SCENE(name, summary, build)                                                          \
    [[maybe_unused]] static const bool SY_EXAMPLE_SCENE_CAT(syExampleScene_, __LINE__) =            \
        ::DrovaneTools::Examples::RegisterExampleScene({name, summary, build})
