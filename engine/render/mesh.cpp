#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {
namespace {

// Starts at 1, so 0 is never a mesh's id; atomic, so meshes constructed on different threads still
// get different ids.
std::atomic<uint64_t> g_nextMeshId{1};

// Front faces wind clockwise seen from outside, which is Cross(b - a, c - a) along the outward
// normal in our left-handed space. Each triangle is put that way round from the normals of its
// corners, so the generators need not get the order right by hand.
void AddTriangle(Mesh& mesh, std::vector<uint32_t>& indices, uint32_t a, uint32_t b, uint32_t c) {
    const MeshVertex& va = mesh.vertices[a];
    const MeshVertex& vb = mesh.vertices[b];
    const MeshVertex& vc = mesh.vertices[c];
    const Vector3 face = Vector3::Cross(vb.position - va.position, vc.position - va.position);
    // The test is exact. In the row where sin(phi) is 0 all columns fall on one point, so one of
    // the two triangles in each cell has no area.
    if (face.sqrMagnitude() == 0.0f) return;  // degenerate (a pole of a sphere)
    const Vector3 outward = va.normal + vb.normal + vc.normal;
    // Only the sign matters, so the summed normals need no normalizing. Swapping b and c reverses
    // the winding.
    if (Vector3::Dot(face, outward) >= 0.0f) {
        indices.insert(indices.end(), {a, b, c});
    } else {
        indices.insert(indices.end(), {a, c, b});
    }
}

uint32_t AddVertex(Mesh& mesh, Vector3 p, Vector3 n, Vector2 uv) {
    MeshVertex v;
    v.position = p;
    v.normal = n;
    v.uv = uv;
    mesh.vertices.push_back(v);
    return static_cast<uint32_t>(mesh.vertices.size() - 1);
}

// A grid of (columns + 1) x (rows + 1) vertices from a surface function, two triangles per cell.
template <class F>
void AddGrid(Mesh& mesh, int columns, int rows, F surface) {
    // Indices are offset by what the mesh already holds, so a grid can be appended to other
    // geometry.
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    // The inclusive bounds give a closed surface a second column at u = 1 on top of the one at u =
    // 0, so the texture runs to its edge instead of wrapping back inside the last cell. Both
    // counts must be at least 1, since they are divisors.
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            const float u = float(c) / float(columns);
            const float v = float(r) / float(rows);
            Vector3 p, n;
            surface(u, v, p, n);
            AddVertex(mesh, p, n, {u, v});
        }
    // Must match the row by row order of the loop above: with 24 columns a row has 25 vertices, so
    // at(2, 1) is base + 27.
    auto at = [&](int c, int r) { return base + static_cast<uint32_t>(r * (columns + 1) + c); };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            AddTriangle(mesh, mesh.submeshes[0], at(c, r), at(c, r + 1), at(c + 1, r + 1));
            AddTriangle(mesh, mesh.submeshes[0], at(c, r), at(c + 1, r + 1), at(c + 1, r));
        }
}

// A flat disc facing `normal` at height y (cylinder caps).
void AddDisc(Mesh& mesh, float radius, float y, Vector3 normal, int segments) {
    // The cap has its own vertices even where it meets the side, because its normals differ;
    // sharing them would smooth the edge.
    const uint32_t centre = AddVertex(mesh, {0, y, 0}, normal, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    // The last rim vertex repeats the first, so the fan below can use i + 1 without wrapping: 24
    // segments give 25 rim vertices and 24 triangles.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * Mathf::PI * float(i) / float(segments);
        const float x = std::sin(a), z = std::cos(a);
        AddVertex(mesh, {x * radius, y, z * radius}, normal, {0.5f + x * 0.5f, 0.5f + z * 0.5f});
    }
    for (int i = 0; i < segments; ++i)
        AddTriangle(mesh, mesh.submeshes[0], centre, first + static_cast<uint32_t>(i),
                    first + static_cast<uint32_t>(i) + 1);
}

std::shared_ptr<Mesh> NewMesh() {
    auto mesh = std::make_shared<Mesh>();
    // The generators write to submeshes[0] without checking, so the slot must exist from the
    // start.
    mesh->submeshes.resize(1);
    return mesh;
}

// sin(phi) for a grid row at `v` from pole (0) to pole (1). The float sine of pi is not 0, which
// left the top pole's triangles as slivers instead of points that are dropped.
float PoleSin(float phi, float v) {
    return v <= 0.0f || v >= 1.0f ? 0.0f : std::sin(phi);
}

std::shared_ptr<Mesh> SphereMesh(float radius, int segments, int rings) {
    auto mesh = NewMesh();
    AddGrid(*mesh, segments, rings, [&](float u, float v, Vector3& p, Vector3& n) {
        const float theta = u * 2.0f * Mathf::PI;
        const float phi = v * Mathf::PI;
        n = {PoleSin(phi, v) * std::sin(theta), -std::cos(phi), PoleSin(phi, v) * std::cos(theta)};
        p = n * radius;
    });
    return mesh;
}

std::shared_ptr<Mesh> CylinderMesh(float radius, float height, int segments) {
    auto mesh = NewMesh();
    const float h = height * 0.5f;
    AddGrid(*mesh, segments, 1, [&](float u, float v, Vector3& p, Vector3& n) {
        const float a = u * 2.0f * Mathf::PI;
        n = {std::sin(a), 0.0f, std::cos(a)};
        p = {n.x * radius, -h + v * height, n.z * radius};
    });
    AddDisc(*mesh, radius, h, Vector3::up, segments);
    AddDisc(*mesh, radius, -h, Vector3::down, segments);
    return mesh;
}

std::shared_ptr<Mesh> CapsuleMesh(float radius, float height, int segments, int capRings) {
    auto mesh = NewMesh();
    const float straight = std::max(0.0f, height * 0.5f - radius);  // half the straight part
    // One grid from the bottom pole to the top pole: cap rings, the straight side, cap rings.
    const int rows = capRings * 2 + 1;
    AddGrid(*mesh, segments, rows, [&](float u, float v, Vector3& p, Vector3& n) {
        const float theta = u * 2.0f * Mathf::PI;
        const int row = static_cast<int>(std::lround(v * float(rows)));
        float phi, centreY;
        if (row <= capRings) {
            phi = float(row) / float(capRings) * Mathf::PI * 0.5f;
            centreY = -straight;
        } else {
            phi = Mathf::PI * 0.5f + float(row - capRings - 1) / float(capRings) * Mathf::PI * 0.5f;
            centreY = straight;
        }
        n = {PoleSin(phi, v) * std::sin(theta), -std::cos(phi), PoleSin(phi, v) * std::cos(theta)};
        p = Vector3(n.x * radius, centreY + n.y * radius, n.z * radius);
    });
    return mesh;
}

// Every corner of these meshes lies on the true surface and every face inside it, so a level's
// surface is as far from the full mesh's as from the true one at most. In a grid of cells `du` by
// `dv` radians on a sphere, no point of a triangle is farther inside than where the triangle's
// circumscribed circle is centred: half the cell's diagonal away from its corners.
float GridError(float radius, float du, float dv) {
    return std::abs(radius) * (1.0f - std::cos(0.5f * std::sqrt(du * du + dv * dv)));
}
float RoundError(float radius, int segments) {  // a circle's chord halfway along
    return std::abs(radius) * (1.0f - std::cos(Mathf::PI / float(segments)));
}

// Each level has about seven tenths of the segments and rings of the one before (about half the
// triangles and twice the error), down to a few of each.
constexpr float kLevelStep = 0.7f;
constexpr int kFewestSegments = 6;
constexpr int kFewestRings = 4;     // pole to pole
constexpr int kFewestCapRings = 2;  // per half of a capsule

int Fewer(int n, int fewest) {
    return std::min(n, std::max(fewest, static_cast<int>(std::lround(float(n) * kLevelStep))));
}

// Levels from a generator of (segments, rings) and the error of each such level.
template <class Make, class Error>
std::vector<MeshLevel> Levels(int segments, int rings, int fewestRings, Make make, Error error) {
    std::vector<MeshLevel> levels;
    for (;;) {
        const int s = Fewer(segments, kFewestSegments), r = Fewer(rings, fewestRings);
        if (s == segments && r == rings) break;
        segments = s;
        rings = r;
        levels.push_back({make(s, r), error(s, r)});
    }
    return levels;
}

const std::vector<MeshLevel> kNoLevels;

// Appends `part` placed by `placement` and tinted into the slot.
void Append(Mesh& out, const Mesh& part, const Matrix4x4& placement, Color tint, int submesh) {
    const uint32_t base = static_cast<uint32_t>(out.vertices.size());
    // Normals go through the inverse transpose so that non-uniform scale keeps them perpendicular;
    // a mirroring placement turns the winding round.
    const Matrix4x4 normalMatrix = placement.inverse().transpose();
    const bool mirrored = placement.determinant() < 0.0f;
    for (const MeshVertex& v : part.vertices) {
        MeshVertex o = v;
        o.position = placement.MultiplyPoint3x4(v.position);
        o.normal = normalMatrix.MultiplyVector(v.normal).normalized();
        const Color c = Color::FromRGBA8(v.color) * tint;
        o.color = c.ToRGBA8();
        out.vertices.push_back(o);
    }
    auto& target = out.submeshes[static_cast<size_t>(submesh)];
    for (const auto& indices : part.submeshes)
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const uint32_t a = base + indices[i], b = base + indices[i + 1], c = base + indices[i + 2];
            if (mirrored) {
                target.insert(target.end(), {a, c, b});
            } else {
                target.insert(target.end(), {a, b, c});
            }
        }
}

}  // namespace

float MaxStretch(const Matrix4x4& m) {
    const Vector3 c[3] = {{m(0, 0), m(1, 0), m(2, 0)}, {m(0, 1), m(1, 1), m(2, 1)}, {m(0, 2), m(1, 2), m(2, 2)}};
    const float l[3] = {c[0].magnitude(), c[1].magnitude(), c[2].magnitude()};
    const float longest = std::max({l[0], l[1], l[2]});
    // Orthogonal columns: the longest is the stretch. Otherwise the Frobenius norm bounds it.
    const float tolerance = 1e-4f * longest * longest;
    if (std::abs(Vector3::Dot(c[0], c[1])) <= tolerance && std::abs(Vector3::Dot(c[0], c[2])) <= tolerance &&
        std::abs(Vector3::Dot(c[1], c[2])) <= tolerance)
        return longest;
    return std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
}

Mesh::Mesh() : id_(g_nextMeshId++) {}
Mesh::Mesh(const Mesh& other)
    : vertices(other.vertices), submeshes(other.submeshes), id_(g_nextMeshId++), levels_(other.levels()),
      levelsVersion_(version_) {}
Mesh& Mesh::operator=(const Mesh& other) {
    std::vector<MeshLevel> levels = other.levels();
    vertices = other.vertices;
    submeshes = other.submeshes;
    MarkChanged();
    levels_ = std::move(levels);
    levelsVersion_ = version_;
    return *this;
}

const std::vector<MeshLevel>& Mesh::levels() const {
    return levelsVersion_ == version_ ? levels_ : kNoLevels;
}

void Mesh::SetLevels(std::vector<MeshLevel> levels) {
    std::erase_if(levels, [&](const MeshLevel& l) {
        return !l.mesh || l.mesh.get() == this || l.mesh->submeshCount() != submeshCount() ||
               !std::isfinite(l.error) || !(l.error > 0.0f);
    });
    std::stable_sort(levels.begin(), levels.end(),
                     [](const MeshLevel& a, const MeshLevel& b) { return a.error < b.error; });
    levels_ = std::move(levels);
    levelsVersion_ = version_;
}

const Mesh& Mesh::LevelFor(float allowed) const {
    const Mesh* chosen = this;
    for (const MeshLevel& level : levels()) {
        if (!(level.error <= allowed)) break;
        chosen = level.mesh.get();
    }
    return *chosen;
}

const Bounds& Mesh::bounds() const {
    if (boundsVersion_ != version_) {
        bounds_ = Bounds{};
        for (const MeshVertex& v : vertices)
            bounds_.Encapsulate(v.position);
        boundsVersion_ = version_;
    }
    return bounds_;
}

size_t Mesh::triangleCount() const {
    size_t n = 0;
    for (const auto& s : submeshes)
        n += s.size() / 3;
    return n;
}

std::shared_ptr<Mesh> Mesh::Box(Vector3 size) {
    auto mesh = NewMesh();
    const Vector3 h = size * 0.5f;
    const Vector3 axes[3] = {Vector3::right, Vector3::up, Vector3::forward};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            // Each face owns four vertices so that its normal stays flat: 24 vertices and 12
            // triangles for the box.
            const Vector3 n = axes[axis] * sign;
            const Vector3 a = axes[(axis + 1) % 3], b = axes[(axis + 2) % 3];
            const uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
            for (int corner = 0; corner < 4; ++corner) {
                // Bit 0 of the corner picks the side along a, bit 1 the side along b, so corners 0
                // and 3 are the ends of the diagonal both triangles share.
                const float su = (corner & 1) ? 1.0f : -1.0f;
                const float sv = (corner & 2) ? 1.0f : -1.0f;
                const Vector3 p = n + a * su + b * sv;
                // p is a corner of a cube from -1 to 1. For size (2, 4, 6), h is (1, 2, 3) and
                // corner (1, -1, 1) lands at (1, -2, 3).
                AddVertex(*mesh, Vector3::Scale(p, h), n, {su * 0.5f + 0.5f, sv * 0.5f + 0.5f});
            }
            AddTriangle(*mesh, mesh->submeshes[0], base, base + 1, base + 3);
            AddTriangle(*mesh, mesh->submeshes[0], base, base + 3, base + 2);
        }
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    auto mesh = SphereMesh(radius, segments, rings);
    mesh->SetLevels(Levels(
        segments, rings, kFewestRings, [&](int s, int r) { return SphereMesh(radius, s, r); },
        [&](int s, int r) { return GridError(radius, 2.0f * Mathf::PI / float(s), Mathf::PI / float(r)); }));
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    auto mesh = CylinderMesh(radius, height, segments);
    // No rings: the second count stays at one.
    mesh->SetLevels(Levels(
        segments, 1, 1, [&](int s, int) { return CylinderMesh(radius, height, s); },
        [&](int s, int) { return RoundError(radius, s); }));
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int capRings) {
    segments = std::max(3, segments);
    capRings = std::max(2, capRings);
    auto mesh = CapsuleMesh(radius, height, segments, capRings);
    mesh->SetLevels(Levels(
        segments, capRings, kFewestCapRings, [&](int s, int r) { return CapsuleMesh(radius, height, s, r); },
        [&](int s, int r) { return GridError(radius, 2.0f * Mathf::PI / float(s), 0.5f * Mathf::PI / float(r)); }));
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Plane(Vector2 size, int subdivisions) {
    auto mesh = NewMesh();
    subdivisions = std::max(1, subdivisions);
    AddGrid(*mesh, subdivisions, subdivisions, [&](float u, float v, Vector3& p, Vector3& n) {
        n = Vector3::up;
        p = {(u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y};
    });
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Quad(Vector2 size) {
    auto mesh = NewMesh();
    AddGrid(*mesh, 1, 1, [&](float u, float v, Vector3& p, Vector3& n) {
        n = Vector3::back;
        p = {(u - 0.5f) * size.x, (v - 0.5f) * size.y, 0.0f};
    });
    return mesh;
}

MeshBuilder& MeshBuilder::Add(const Mesh& part, const Matrix4x4& placement, Color tint, int submesh) {
    if (submesh < 0) submesh = 0;
    if (static_cast<int>(mesh_.submeshes.size()) <= submesh)
        mesh_.submeshes.resize(static_cast<size_t>(submesh) + 1);
    Part p;
    p.placement = placement;
    p.tint = tint;
    p.submesh = submesh;
    p.firstVertex = static_cast<uint32_t>(mesh_.vertices.size());
    p.firstIndex = mesh_.submeshes[static_cast<size_t>(submesh)].size();
    Append(mesh_, part, placement, tint, submesh);
    p.vertexCount = static_cast<uint32_t>(mesh_.vertices.size()) - p.firstVertex;
    p.indexCount = mesh_.submeshes[static_cast<size_t>(submesh)].size() - p.firstIndex;
    const float stretch = MaxStretch(placement);
    for (const MeshLevel& level : part.levels()) {
        const float error = level.error * stretch;
        if (std::isfinite(error) && error > 0.0f) p.levels.push_back({level.mesh, error});
    }
    parts_.push_back(std::move(p));
    mesh_.MarkChanged();
    return *this;
}

std::shared_ptr<Mesh> MeshBuilder::Build() const {
    auto out = std::make_shared<Mesh>(mesh_);
    size_t count = 0;
    for (const Part& p : parts_)
        count = std::max(count, p.levels.size());
    std::vector<MeshLevel> levels;
    for (size_t k = 1; k <= count; ++k) {
        auto level = std::make_shared<Mesh>();
        level->submeshes.resize(mesh_.submeshes.size());
        float error = 0.0f;
        for (const Part& p : parts_) {
            if (!p.levels.empty()) {
                const MeshLevel& own = p.levels[std::min(k, p.levels.size()) - 1];
                Append(*level, *own.mesh, p.placement, p.tint, p.submesh);
                error = std::max(error, own.error);
                continue;
            }
            // Without levels: as already placed in the whole model.
            const uint32_t base = static_cast<uint32_t>(level->vertices.size());
            level->vertices.insert(level->vertices.end(), mesh_.vertices.begin() + p.firstVertex,
                                   mesh_.vertices.begin() + p.firstVertex + p.vertexCount);
            const auto& from = mesh_.submeshes[static_cast<size_t>(p.submesh)];
            auto& to = level->submeshes[static_cast<size_t>(p.submesh)];
            for (size_t j = p.firstIndex; j < p.firstIndex + p.indexCount; ++j)
                to.push_back(from[j] - p.firstVertex + base);
        }
        levels.push_back({std::move(level), error});
    }
    out->SetLevels(std::move(levels));
    return out;
}

}  // namespace engine
