#include "engine/render/mesh.h"

#include <atomic>
#include <cmath>

namespace engine {
namespace {

std::atomic<uint64_t> g_nextMeshId{1};

// Front faces wind clockwise seen from outside, which is Cross(b - a, c - a) along the outward
// normal in our left-handed space. Each triangle is put that way round from the normals of its
// corners, so the generators need not get the order right by hand.
void AddTriangle(Mesh& mesh, std::vector<uint32_t>& indices, uint32_t a, uint32_t b, uint32_t c) {
    const MeshVertex& va = mesh.vertices[a];
    const MeshVertex& vb = mesh.vertices[b];
    const MeshVertex& vc = mesh.vertices[c];
    const Vector3 face = Vector3::Cross(vb.position - va.position, vc.position - va.position);
    if (face.sqrMagnitude() == 0.0f) return;  // degenerate (a pole of a sphere)
    const Vector3 outward = va.normal + vb.normal + vc.normal;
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
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            const float u = float(c) / float(columns);
            const float v = float(r) / float(rows);
            Vector3 p, n;
            surface(u, v, p, n);
            AddVertex(mesh, p, n, {u, v});
        }
    auto at = [&](int c, int r) { return base + static_cast<uint32_t>(r * (columns + 1) + c); };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            AddTriangle(mesh, mesh.submeshes[0], at(c, r), at(c, r + 1), at(c + 1, r + 1));
            AddTriangle(mesh, mesh.submeshes[0], at(c, r), at(c + 1, r + 1), at(c + 1, r));
        }
}

// A flat disc facing `normal` at height y (cylinder caps).
void AddDisc(Mesh& mesh, float radius, float y, Vector3 normal, int segments) {
    const uint32_t centre = AddVertex(mesh, {0, y, 0}, normal, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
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
    mesh->submeshes.resize(1);
    return mesh;
}

}  // namespace

Mesh::Mesh() : id_(g_nextMeshId++) {}
Mesh::Mesh(const Mesh& other) : vertices(other.vertices), submeshes(other.submeshes), id_(g_nextMeshId++) {}
Mesh& Mesh::operator=(const Mesh& other) {
    vertices = other.vertices;
    submeshes = other.submeshes;
    MarkChanged();
    return *this;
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
            const Vector3 n = axes[axis] * sign;
            const Vector3 a = axes[(axis + 1) % 3], b = axes[(axis + 2) % 3];
            const uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
            for (int corner = 0; corner < 4; ++corner) {
                const float su = (corner & 1) ? 1.0f : -1.0f;
                const float sv = (corner & 2) ? 1.0f : -1.0f;
                const Vector3 p = n + a * su + b * sv;
                AddVertex(*mesh, Vector3::Scale(p, h), n, {su * 0.5f + 0.5f, sv * 0.5f + 0.5f});
            }
            AddTriangle(*mesh, mesh->submeshes[0], base, base + 1, base + 3);
            AddTriangle(*mesh, mesh->submeshes[0], base, base + 3, base + 2);
        }
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    auto mesh = NewMesh();
    AddGrid(*mesh, std::max(3, segments), std::max(2, rings), [&](float u, float v, Vector3& p, Vector3& n) {
        const float theta = u * 2.0f * Mathf::PI;
        const float phi = v * Mathf::PI;
        n = {std::sin(phi) * std::sin(theta), -std::cos(phi), std::sin(phi) * std::cos(theta)};
        p = n * radius;
    });
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    auto mesh = NewMesh();
    segments = std::max(3, segments);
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

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int capRings) {
    auto mesh = NewMesh();
    segments = std::max(3, segments);
    capRings = std::max(2, capRings);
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
        n = {std::sin(phi) * std::sin(theta), -std::cos(phi), std::sin(phi) * std::cos(theta)};
        p = Vector3(n.x * radius, centreY + n.y * radius, n.z * radius);
    });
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
    const uint32_t base = static_cast<uint32_t>(mesh_.vertices.size());
    // Normals go through the inverse transpose so that non-uniform scale keeps them perpendicular;
    // a mirroring placement turns the winding round.
    const Matrix4x4 normalMatrix = placement.inverse().transpose();
    const bool mirrored = placement.determinant() < 0.0f;
    for (const MeshVertex& v : part.vertices) {
        MeshVertex out = v;
        out.position = placement.MultiplyPoint3x4(v.position);
        out.normal = normalMatrix.MultiplyVector(v.normal).normalized();
        const Color c = Color::FromRGBA8(v.color) * tint;
        out.color = c.ToRGBA8();
        mesh_.vertices.push_back(out);
    }
    auto& target = mesh_.submeshes[static_cast<size_t>(submesh)];
    for (const auto& indices : part.submeshes)
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const uint32_t a = base + indices[i], b = base + indices[i + 1], c = base + indices[i + 2];
            if (mirrored) {
                target.insert(target.end(), {a, c, b});
            } else {
                target.insert(target.end(), {a, b, c});
            }
        }
    mesh_.MarkChanged();
    return *this;
}

}  // namespace engine
