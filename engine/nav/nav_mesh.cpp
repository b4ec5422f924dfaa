/*
 * Builds a navigation mesh from triangles with Recast and answers position and path queries on it
 * with Detour. Callers collect triangles in a NavMeshGeometry and pass it to Build, which turns
 * them into voxels, regions, contours, polygons and finally a single Detour tile. The mesh, its
 * query object and the settings live in a State held by the current World, which the NavMesh calls
 * look up each time. Build clears the old mesh first, so a failed Build leaves none, and queries
 * return false until one succeeds.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Detour objects come from its own allocator, so they have to go back through its free functions
// and not through delete.
struct NavMeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

// The query keeps a raw pointer to the mesh. Members are destroyed in reverse order, so declaring
// mesh first makes the query go before the mesh it points to.
struct State {
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    dtQueryFilter filter;
    NavMeshSettings settings;
    int polygons = 0;
};

// One mesh per World.
State& Current() {
    // Looked up on each call and not cached, so switching the current World also switches the mesh
    // in use.
    return World::Current().Service<State>();
}

// Longest polygon corridor that CalculatePath can hold; a longer route is cut off here and
// reported as partial.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 512;

// Finds the nearest polygon, widening the search box until something is found or it spans the
// whole mesh.
bool Nearest(const State& s, Vector3 p, dtPolyRef& ref, Vector3& out) {
    // Half-sizes of the search box, with lower limits so that a tiny agent still searches a usable
    // volume.
    float extent[3] = {std::max(s.settings.agentRadius * 2.0f, 0.5f), std::max(s.settings.agentHeight, 1.0f),
                       std::max(s.settings.agentRadius * 2.0f, 0.5f)};
    const float center[3] = {p.x, p.y, p.z};
    // Five tries, each box 8 times larger: a half-width of 0.5 grows through 4, 32 and 256 to
    // 2048. Starting small keeps the usual lookup cheap.
    for (int attempt = 0; attempt < 5; ++attempt) {
        float nearest[3];
        ref = 0;
        // Detour reports success even when the box holds no polygon, so the reference has to be
        // tested as well.
        if (dtStatusSucceed(s.query->findNearestPoly(center, extent, &s.filter, &ref, nearest)) && ref) {
            out = Vector3(nearest[0], nearest[1], nearest[2]);
            return true;
        }
        for (float& e : extent)
            e *= 8.0f;
    }
    return false;
}

// Owns a Recast object and frees it on scope exit, which covers the many early returns in Build.
// Copying is deleted because two owners would free the same object twice.
template <class T, void (*Free)(T*)>
struct RecastPtr {
    T* p;
    explicit RecastPtr(T* ptr) : p(ptr) {}
    ~RecastPtr() { Free(p); }
    RecastPtr(const RecastPtr&) = delete;
    RecastPtr& operator=(const RecastPtr&) = delete;
    T* operator->() const { return p; }
    T& operator*() const { return *p; }
};

}  // namespace

// Adds 8 vertices and 12 triangles to whatever is already there. The half sizes should not be
// negative: a single negative one mirrors the box and turns its faces inward.
void NavMeshGeometry::AddBox(const Vector3& center, const Vector3& half, const Quaternion& rotation,
                             bool isWalkable) {
    // Indices are relative to the vertices already present, so a second box starts at 8.
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the sign on x, y and z: corner 5 is (+x, -y, +z). The face
        // table relies on this numbering.
        const Vector3 corner((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                             (i & 4) ? half.z : -half.z);
        vertices.push_back(center + rotation * corner);
    }
    // Faces wound counter-clockwise seen from outside (Recast takes that as facing out).
    static constexpr int kFaces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {1, 3, 7, 5},
                                         {0, 4, 6, 2}, {4, 5, 7, 6}, {0, 2, 3, 1}};
    for (const auto& f : kFaces) {
        // Splits the quad along its first diagonal. The top face {2, 6, 7, 3} becomes 2, 6, 7 and
        // 2, 7, 3, both with a normal along +y before rotation.
        triangles.insert(triangles.end(),
                         {base + f[0], base + f[1], base + f[2], base + f[0], base + f[2], base + f[3]});
        // One flag per triangle, hence two per face; Build rejects geometry where these counts
        // disagree.
        walkable.push_back(isWalkable);
        walkable.push_back(isWalkable);
    }
}

// Releases the query before the mesh it refers to. The settings stay, so settings() still reports
// those of the last successful Build.
void NavMesh::Clear() {
    State& s = Current();
    s.query.reset();
    s.mesh.reset();
    s.polygons = 0;
}

bool NavMesh::IsBuilt() {
    // Build stores the mesh and the query together, so testing the query covers both.
    return Current().query != nullptr;
}
const NavMeshSettings& NavMesh::settings() {
    return Current().settings;
}
int NavMesh::polygonCount() {
    return Current().polygons;
}

bool NavMesh::Build(const NavMeshSettings& st, const NavMeshGeometry& g, std::string* error) {
    Clear();
    // Logs the reason, copies it to error when the caller gave one, and returns false so that each
    // failing step can return its result directly.
    auto fail = [&](const std::string& why) {
        const std::string message = "NavMesh.Build: " + why;
        Log::Error(message);
        if (error) *error = message;
        return false;
    };
    if (g.triangles.empty() || g.triangles.size() % 3 != 0 || g.walkable.size() * 3 != g.triangles.size())
        return fail("no triangles to build from (mark ground with a walkable NavMeshSource)");
    // Written as !(x > 0) so that NaN is rejected too; the two cell sizes are divisors below.
    if (!(st.cellSize > 0.0f) || !(st.cellHeight > 0.0f) || !(st.agentHeight > 0.0f) || st.agentRadius < 0.0f)
        return fail("cellSize, cellHeight and agentHeight must be positive and agentRadius not negative");
    const int vertexCount = static_cast<int>(g.vertices.size());
    // Has to run before the area loop and Recast use these indices to read vertices.
    for (int index : g.triangles)
        if (index < 0 || index >= vertexCount)
            return fail("a triangle refers to vertex " + std::to_string(index));

    std::vector<float> verts;
    verts.reserve(g.vertices.size() * 3);
    for (const Vector3& v : g.vertices)
        verts.insert(verts.end(), {v.x, v.y, v.z});
    const int triCount = static_cast<int>(g.walkable.size());

    rcConfig cfg{};
    cfg.cs = st.cellSize;
    cfg.ch = st.cellHeight;
    cfg.walkableSlopeAngle = st.agentMaxSlope;
    // Recast counts in cells, so lengths are rounded to the cautious side: height and radius up,
    // climb down. With a cellHeight of 0.3, a height of 2 becomes 7 cells and a climb of 0.4
    // becomes 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(st.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(st.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(st.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(st.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = st.maxSimplificationError;
    // The setting is a side length in cells while Recast wants an area: 8 becomes 64 cells.
    cfg.minRegionArea = static_cast<int>(st.regionMinSize * st.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(st.regionMergeSize * st.regionMergeSize);
    // Detour accepts no more than 6 vertices per polygon.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = st.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * st.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * st.detailSampleMaxError;
    rcCalcBounds(verts.data(), vertexCount, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // The product is widened first because it can overflow int: 100000 x 100000 is 10 billion. The
    // limit is 67,108,864 cells, so 8192 x 8192 is just accepted.
    if (cfg.width <= 0 || cfg.height <= 0 ||
        static_cast<long long>(cfg.width) * cfg.height > 64LL * 1024 * 1024)
        return fail("the geometry spans " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                    " cells; use a larger cellSize");

    // Areas: ground flat enough to stand on is walkable; steep faces and every obstacle face block.
    const float minNormalY = Mathf::Cos(st.agentMaxSlope / 180.0f * 3.14159265f);
    // Everything starts as blocking, so a triangle skipped below still becomes solid geometry that
    // obstructs the agent.
    std::vector<unsigned char> areas(static_cast<size_t>(triCount), RC_NULL_AREA);
    for (int t = 0; t < triCount; ++t) {
        if (!g.walkable[static_cast<size_t>(t)]) continue;
        const Vector3 a = g.vertices[static_cast<size_t>(g.triangles[static_cast<size_t>(t * 3)])];
        const Vector3 b = g.vertices[static_cast<size_t>(g.triangles[static_cast<size_t>(t * 3 + 1)])];
        const Vector3 c = g.vertices[static_cast<size_t>(g.triangles[static_cast<size_t>(t * 3 + 2)])];
        // For a unit normal, y is the cosine of the slope. With a 45 degree limit the threshold is
        // about 0.707: a 30 degree face has 0.866 and passes, a 60 degree one has 0.5 and blocks.
        // Downward faces, including those wound the other way, have a negative y, and zero-area
        // triangles normalise to zero.
        const Vector3 n = Vector3::Cross(b - a, c - a).normalized();
        if (n.y > minNormalY) areas[static_cast<size_t>(t)] = RC_WALKABLE_AREA;
    }

    // False switches off Recast's own logging and timers, so failures are reported only through
    // fail.
    rcContext ctx(false);
    RecastPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("out of memory for the height field");
    if (!rcRasterizeTriangles(&ctx, verts.data(), vertexCount, g.triangles.data(), areas.data(), triCount,
                              *solid, cfg.walkableClimb))
        return fail("rasterizing the geometry failed");
    // This filter makes low obstacles such as kerbs walkable, which could undo the ledge filter's
    // work, so it runs first. The other two then remove spans beside steep drops and those without
    // headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("building the compact height field failed");
    // Order matters: erosion first shrinks the ground by the agent radius, so that a path can
    // treat the agent as a point, and the regions then grow from the distance field of what
    // remains.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("building the walkable regions failed");
    RecastPtr<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return fail("tracing the region contours failed");
    RecastPtr<rcPolyMesh, rcFreePolyMesh> poly(rcAllocPolyMesh());
    if (!rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly))
        return fail("building polygons failed");
    RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    // Needs the compact height field as well as the polygons, because the surface heights are
    // sampled from it.
    if (!rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return fail("building the detail mesh failed");
    if (poly->npolys == 0) return fail("no walkable ground is left after erosion by the agent radius");
    for (int i = 0; i < poly->npolys; ++i)
        poly->flags[i] = 1;  // the default query filter skips polygons whose flags are 0

    // Only borrows the arrays of poly and detail, which must stay alive until the data is packed.
    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = st.agentHeight;
    params.walkableRadius = st.agentRadius;
    params.walkableClimb = st.agentMaxClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        return fail("packing the mesh failed (too many vertices for one tile? use a larger cellSize)");

    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh owns the buffer once init succeeds and frees it on
    // destruction. Before that it still belongs to this function, hence the dtFree on failure.
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return fail("initialising the mesh failed");
    }
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    // 4096 is the size of the search node pool, which bounds how much ground one path search can
    // explore.
    if (!query || dtStatusFailed(query->init(mesh.get(), 4096)))
        return fail("initialising path queries failed");

    // Stored only after every step has succeeded, so State never holds a half-built mesh.
    State& s = Current();
    s.mesh = std::move(mesh);
    s.query = std::move(query);
    s.settings = st;
    s.polygons = poly->npolys;
    return true;
}

bool NavMesh::SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance) {
    const State& s = Current();
    // The negated comparison turns away NaN along with negative distances.
    if (!s.query || !(maxDistance >= 0.0f)) return false;
    const float center[3] = {source.x, source.y, source.z};
    const float extent[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(s.query->findNearestPoly(center, extent, &s.filter, &ref, nearest)) || !ref)
        return false;
    const Vector3 p(nearest[0], nearest[1], nearest[2]);
    const float distance = Vector3::Distance(p, source);
    // The search volume is a box, whose corners lie further away than maxDistance. With a limit of
    // 1, a point offset by (0.9, 0.9, 0) is inside the box but 1.27 away, so it is refused. hit is
    // written only on success.
    if (distance > maxDistance) return false;
    hit = NavMeshHit{p, distance};
    return true;
}

bool NavMesh::CalculatePath(Vector3 source, Vector3 target, NavMeshPath& path) {
    // Reset first, so any early return leaves an empty, invalid path and not the previous one.
    path.corners.clear();
    path.status = NavMeshPathStatus::PathInvalid;
    const State& s = Current();
    if (!s.query) return false;
    dtPolyRef startRef = 0, endRef = 0;
    Vector3 start, end;
    // Both ends are snapped to the mesh, so the corners start and end on it and not at the raw
    // positions passed in.
    if (!Nearest(s, source, startRef, start) || !Nearest(s, target, endRef, end)) return false;

    dtPolyRef polys[kMaxPathPolys];
    int polyCount = 0;
    const float sp[3] = {start.x, start.y, start.z};
    float ep[3] = {end.x, end.y, end.z};
    const dtStatus status =
        s.query->findPath(startRef, endRef, sp, ep, &s.filter, polys, &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return false;
    // Detour sets the flag when the goal cannot be reached, and then returns the route to the
    // closest polygon found. Comparing the last polygon also catches a corridor cut short by the
    // array size.
    const bool partial = (status & DT_PARTIAL_RESULT) != 0 || polys[polyCount - 1] != endRef;
    if (partial) {
        float closest[3];
        // Moves the end point onto the last polygon reached, because the original goal lies
        // outside the corridor.
        if (dtStatusSucceed(s.query->closestPointOnPoly(polys[polyCount - 1], ep, closest, nullptr)))
            std::copy(closest, closest + 3, ep);
    }
    float straight[kMaxCorners * 3];
    int cornerCount = 0;
    // Pulls the corridor tight into corner points, including both ends; an open stretch with no
    // turns gives just two.
    if (dtStatusFailed(s.query->findStraightPath(sp, ep, polys, polyCount, straight, nullptr, nullptr,
                                                 &cornerCount, kMaxCorners)) ||
        cornerCount == 0)
        return false;
    path.corners.reserve(static_cast<size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i)
        path.corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

// The pointer is borrowed and null when nothing is built. The next Clear or Build frees the mesh,
// so it must not be kept across either.
const dtNavMesh* internal::DetourMesh() {
    return Current().mesh.get();
}

}  // namespace engine
