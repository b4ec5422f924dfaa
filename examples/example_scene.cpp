/*
 * Keeps the list of example scenes, sorted by name, which static initialisers fill and later
 * lookups search by name.
 */
#include "examples/example_scene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace DrovaneTools::Examples {
namespace {

// A function-local static is built on first use, so registrations from other sources work whatever
// order their initialisers run in.
std::vector<ExampleScene>& Registry() {
    static std::vector<ExampleScene> scenes;
    return scenes;
}

}  // namespace

bool RegisterExampleScene(const ExampleScene& scene) {
    auto& scenes = Registry();
    if (!scene.name || !*scene.name || !scene.build || FindExampleScene(scene.name)) {
        // Runs before main: there is no log yet, and two examples sharing a name is a build fault.
        std::fprintf(stderr, "example scene '%s' is unnamed, has no builder or is registered twice\n",
                     scene.name ? scene.name : "");
        std::abort();
    }
    const auto at = std::lower_bound(scenes.begin(), scenes.end(), std::string_view(scene.name),
                                     [](const ExampleScene& s, std::string_view n) { return std::string_view(s.name) < n; });
    // Inserting may move the elements, so pointers from FindExampleScene hold only until the next
    // registration.
    scenes.insert(at, scene);
    return true;
}

const ExampleScene* FindExampleScene(std::string_view name) {
    for (const ExampleScene& s : Registry())
        if (name == s.name) return &s;
    return nullptr;
}

const std::vector<ExampleScene>& ExampleScenes() {
    return Registry();
}

}  // namespace DrovaneTools::Examples
