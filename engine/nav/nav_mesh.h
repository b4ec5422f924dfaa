#pragma once

#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/nav/nav_mesh_settings.h"

class dtNavMesh;

namespace engine {

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

struct NavMeshPath {
    std::vector<Vector3> corners;  // from the start to the end, both included
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
};

struct NavMeshHit {
    Vector3 position;
    float distance = 0.0f;
};

// Triangles to build a navigation mesh from. Walkable triangles become ground where they are flat
// enough; the others only block.
struct NavMeshGeometry {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;  // three vertex indices each, wound so that ground faces +y
    std::vector<bool> walkable;  // one per triangle
    void AddBox(const Vector3& center, const Vector3& halfSize, const Quaternion& rotation, bool isWalkable);
};

// The navigation mesh of the current World, built on Recast/Detour. One mesh per World: building
// replaces it, and each World starts without one.
//
// The mesh floats up to one cell height above the ground it was built from, and ends an agent
// radius away from obstacles and edges.
class NavMesh {
public:
    // Returns false, with the reason in `error` and the log, when nothing walkable came out of it;
    // the previous mesh is then gone.
    static bool Build(const NavMeshSettings& settings, const NavMeshGeometry& geometry,
                      std::string* error = nullptr);
    static void Clear();
    static bool IsBuilt();
    static const NavMeshSettings& settings();
    static int polygonCount();

    // The nearest point of the mesh within maxDistance (along each axis) of `source`.
    static bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance);
    // A path between the nearest mesh points of `source` and `target`. Partial when the target
    // cannot be reached (the path then ends at the reachable point closest to it); invalid when
    // either end has no mesh anywhere near it.
    static bool CalculatePath(Vector3 source, Vector3 target, NavMeshPath& path);
};

namespace internal {
// The current World's Detour mesh (null before a build), for the benchmark that measures path
// queries against Detour's own.
const dtNavMesh* DetourMesh();
}  // namespace internal

}  // namespace engine
