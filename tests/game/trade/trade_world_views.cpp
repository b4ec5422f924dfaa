/*
 * Gives an object a box-shaped mesh renderer, in a source file kept apart from the physics header.
 */
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "trade_world.h"

namespace trade_test {

void AddBoxView(engine::SceneObject* object, engine::Vector3 size, engine::Material* material) {
    auto* view = object->AddComponent<engine::MeshRenderer>();
    view->SetMesh(engine::Mesh::Box(size));
    view->SetSharedMaterial(material);
}

}  // namespace trade_test
