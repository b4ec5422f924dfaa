/*
 * Builds the yard's ground, fences and sun as child objects when the component is created. The
 * ground and paving go into one mesh and the three fence runs into another, with each piece's
 * colour given to the mesh builder, so one white material serves each mesh. The materials belong
 * to this component, so they must stay in materials_ for as long as the renderers use them. The
 * fields are read once, and changing them later rebuilds nothing.
 */
#include "game/flow/yard_scenery.h"

#include <algorithm>

#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace StorageYard {

using namespace engine;

namespace {

// One run of fence from `from` to `to` on the ground: chunky posts every ~1.6 units and two rails.
void AddFence(MeshBuilder& b, Vector3 from, Vector3 to, Color post, Color rail) {
    const Vector3 span = to - from;
    const float length = span.magnitude();
    // Counts the gaps, not the posts: a run of 20 gives 20 / 1.6 = 12.5, cut to 12 gaps, so the
    // loop sets 13 posts about 1.67 apart. The minimum of 1 keeps a short run from dividing by
    // zero below.
    const int posts = std::max(1, static_cast<int>(length / 1.6f));
    // Turns the z axis along the run, which is the side of the rail box that carries the length.
    const Quaternion along = Quaternion::LookRotation(span.normalized());
    for (int i = 0; i <= posts; ++i) {
        const Vector3 at = from + span * (static_cast<float>(i) / static_cast<float>(posts));
        b.Add(*Mesh::Box({0.22f, 1.0f, 0.22f}), Matrix4x4::Translate(at + Vector3{0, 0.5f, 0}), post);
        b.Add(*Mesh::Sphere(0.14f, 10, 6), Matrix4x4::Translate(at + Vector3{0, 1.02f, 0}), post);
    }
    const Vector3 mid = from + span * 0.5f;
    for (float y : {0.4f, 0.78f})
        b.Add(*Mesh::Box({0.1f, 0.14f, length}), Matrix4x4::TRS(mid + Vector3{0, y, 0}, along, Vector3::one),
              rail);
}

}  // namespace

void YardScenery::Reflect(TypeBuilder<YardScenery>& t) {
    t.Field("groundSize", &YardScenery::groundSize)
        .Field("groundColor", &YardScenery::groundColor)
        .Field("pavingColor", &YardScenery::pavingColor)
        .Field("pavingCenter", &YardScenery::pavingCenter)
        .Field("pavingSize", &YardScenery::pavingSize)
        .Field("fenceColor", &YardScenery::fenceColor)
        .Field("fenceHalfWidth", &YardScenery::fenceHalfWidth)
        .Field("fenceNearZ", &YardScenery::fenceNearZ)
        .Field("fenceFarZ", &YardScenery::fenceFarZ)
        .Field("sunColor", &YardScenery::sunColor)
        .Field("sunIntensity", &YardScenery::sunIntensity);
}

// Each material has its own heap allocation, so the returned pointer stays good when the vector
// grows.
Material* YardScenery::Keep(std::unique_ptr<Material> material) {
    materials_.push_back(std::move(material));
    return materials_.back().get();
}

void YardScenery::OnCreate() {
    World& w = world();
    Transform* root = transform();

    SceneObject* ground = w.CreateObject("Ground", root);
    auto* groundRenderer = ground->AddComponent<MeshRenderer>();
    MeshBuilder groundMesh;
    // With the default centre (0, 1) and size 17 by 15 the paving spans x -8.5 to 8.5 and z -6.5
    // to 8.5, inside the fence.
    groundMesh.Add(*Mesh::Plane(groundSize), Matrix4x4::identity, groundColor);
    // The paving sits a hair above the grass so the two never fight for the same pixels.
    groundMesh.Add(*Mesh::Plane(pavingSize),
                   Matrix4x4::Translate({pavingCenter.x, 0.01f, pavingCenter.y}), pavingColor);
    groundRenderer->SetMesh(groundMesh.Build());
    groundRenderer->SetSharedMaterial(Keep(std::make_unique<Material>("Ground", Color::white)));

    SceneObject* fences = w.CreateObject("Fences", root);
    auto* fenceRenderer = fences->AddComponent<MeshRenderer>();
    MeshBuilder fenceMesh;
    const Color rail(fenceColor.r * 0.9f, fenceColor.g * 0.9f, fenceColor.b * 0.9f, 1);
    const float x = fenceHalfWidth;
    // Goes up the left side, across the far end and back down the right; no run joins the two ends
    // at fenceNearZ.
    AddFence(fenceMesh, {-x, 0, fenceNearZ}, {-x, 0, fenceFarZ}, fenceColor, rail);
    AddFence(fenceMesh, {-x, 0, fenceFarZ}, {x, 0, fenceFarZ}, fenceColor, rail);
    AddFence(fenceMesh, {x, 0, fenceFarZ}, {x, 0, fenceNearZ}, fenceColor, rail);
    fenceRenderer->SetMesh(fenceMesh.Build());
    fenceRenderer->SetSharedMaterial(Keep(std::make_unique<Material>("Fence", Color::white)));

    SceneObject* sun = w.CreateObject("Sun", root);
    sun->transform()->SetEulerAngles({55, -35, 0});
    auto* light = sun->AddComponent<Light>();
    light->color = sunColor;
    light->intensity = sunIntensity;

}

}  // namespace StorageYard

SY_REGISTER_TYPE(StorageYard::YardScenery);
