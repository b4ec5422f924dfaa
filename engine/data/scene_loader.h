#pragma once

#include <string>

#include "engine/data/reflection.h"
#include "engine/scene/world.h"

namespace engine {

// Scenes described in JSON: {"objects": [object entries]} (docs/data-formats.md). Plug the assets
// folder's scenes into a world with world.SetSceneSource(AssetSceneSource()); LoadScene("Yard") then
// reads assets/scenes/Yard.json.
SceneSource AssetSceneSource();
// The same scenes for World::LoadSceneAsync: the file is read in the first piece, then each piece
// builds root entries until about objectsPerStep objects (children included) have been added, so a
// large scene spreads over frames. A root entry is never split.
StepwiseSceneSource AssetStepwiseSceneSource(int objectsPerStep = 40);

// Reads every scene file of the assets folder and checks its shape, building nothing; a broken one is
// logged and recorded in Assets::Failures() as when it is loaded. False when any is broken.
bool CheckSceneFiles();

// Builds the scene's objects into the world's active scene. On malformed data every error is logged
// with the file and field path, nothing of the scene comes alive, and false is returned.
bool BuildScene(World& world, const Json& data, const std::string& file);

}  // namespace engine
