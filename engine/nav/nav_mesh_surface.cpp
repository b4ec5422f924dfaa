/*
 * Collects the boxes of the enabled sources into one geometry and builds the World's navigation
 * mesh from it. That mesh is shared, so a build here replaces one made by another surface; built_
 * records only how this surface's own last build ended.
 */
#include "engine/nav/nav_mesh_surface.h"

#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine {

SY_REGISTER_TYPE(NavMeshSurface);
SY_REGISTER_TYPE(NavMeshSource);

bool NavMeshSurface::BuildNavMesh() {
    NavMeshGeometry geometry;
    for (NavMeshSource* source : world().FindObjectsOfType<NavMeshSource>()) {
        if (!source->enabled()) continue;
        const Transform& t = *source->transform();
        const Vector3 scale = t.lossyScale();
        // AddBox takes half extents, so a size of 2 under a scale of 3 becomes 3.
        const Vector3 half = Vector3::Scale(source->size, scale) * 0.5f;
        geometry.AddBox(t.TransformPoint(source->center), half, t.rotation(),
                        source->area == NavMeshSource::Area::Walkable);
    }
    std::string error;
    built_ = NavMesh::Build(settings, geometry, &error);
    return built_;
}

void NavMeshSurface::OnEnable() {
    BuildNavMesh();
}

void NavMeshSurface::OnDisable() {
    // A surface whose last build failed leaves the mesh alone.
    if (built_) NavMesh::Clear();
    built_ = false;
}

}  // namespace engine
