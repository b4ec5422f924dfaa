#pragma once

namespace engine {
class SceneObject;
}

namespace DrovaneTools::Examples {

// Gives the object a unit box collider (scaled with it). Kept apart from the UI code: the physics
// and the render headers both declare an engine::Bounds, so no source can include both.
void AddSolidBox(engine::SceneObject& object);

}  // namespace DrovaneTools::Examples
