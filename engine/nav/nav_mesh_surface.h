#pragma once

#include "engine/data/reflection.h"
#include "engine/nav/nav_mesh_settings.h"
#include "engine/scene/component.h"

namespace engine {

// Builds the navigation mesh when it is enabled (a scene that holds one builds its mesh as it loads)
// from every active NavMeshSource in the loaded scenes, with the settings authored here. Sources
// added later take part at the next BuildNavMesh.
class NavMeshSurface final : public Component {
public:
    NavMeshSettings settings;

    // Returns false (and logs why) when no walkable ground came out of the sources.
    bool BuildNavMesh();

    static void Reflect(TypeBuilder<NavMeshSurface>& t) {
        t.Field("settings", &NavMeshSurface::settings).Method("BuildNavMesh", &NavMeshSurface::BuildNavMesh);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool built_ = false;
};

}  // namespace engine
