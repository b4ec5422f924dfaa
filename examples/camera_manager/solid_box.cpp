/*
 * Adds a box collider to an object and leaves the collider's settings at their defaults.
 */
#include "examples/camera_manager/solid_box.h"

#include "engine/physics/box_collider.h"
#include "engine/scene/scene_object.h"

namespace DrovaneTools::Examples {

void AddSolidBox(engine::SceneObject& object) {
    object.AddComponent<engine::BoxCollider>();
}

}  // namespace DrovaneTools::Examples
