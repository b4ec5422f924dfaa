/*
 * Builds the mesh and colour once from the reflected fields; changing those fields afterwards does
 * not reach the renderer.
 */
#include "examples/level_manager/level_example_block.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"

namespace DrovaneTools::Examples {

void LevelExampleBlock::OnCreate() {
    auto* renderer = sceneObject()->AddComponent<engine::MeshRenderer>();
    // A ball uses size.x alone as its diameter: size (2, 1, 1) gives radius 1.
    renderer->SetMesh(round ? engine::Mesh::Sphere(0.5f * size.x) : engine::Mesh::Box(size));
    engine::MaterialPropertyBlock block;
    block.SetColor(engine::Material::kDefaultMainColor, color);
    renderer->SetPropertyBlock(block);
}

}  // namespace DrovaneTools::Examples

SY_REGISTER_TYPE(DrovaneTools::Examples::LevelExampleBlock);
