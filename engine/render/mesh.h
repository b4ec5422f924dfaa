#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/math.h"

namespace engine {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    RGBA8 color{255, 255, 255, 255};  // multiplied with the material colour; lets one mesh carry several
};

// Triangles with one index list per material slot. Shared by the renderers that show it; the GPU
// copy is refreshed whenever `version` moves on (MarkChanged).
class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::vector<MeshVertex> vertices;
    std::vector<std::vector<uint32_t>> submeshes;  // triangles, three indices each

    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }
    // Kept until the version moves on: culling asks for it every frame.
    const Bounds& bounds() const;
    size_t triangleCount() const;
    int submeshCount() const { return static_cast<int>(submeshes.size()); }

    // Primitives with the engine's standard sizes: unit cube, sphere of diameter 1, cylinder and
    // capsule 2 high with radius 0.5 (both upright on y), a 10 x 10 plane facing +y, and a unit quad
    // facing -z (toward a camera looking down +z).
    static std::shared_ptr<Mesh> Box(Vector3 size = Vector3::one);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24,
                                         int capRings = 8);
    static std::shared_ptr<Mesh> Plane(Vector2 size = {10.0f, 10.0f}, int subdivisions = 1);
    static std::shared_ptr<Mesh> Quad(Vector2 size = {1.0f, 1.0f});

private:
    uint64_t id_;
    uint64_t version_ = 1;
    mutable Bounds bounds_;
    mutable uint64_t boundsVersion_ = 0;
};

// Joins meshes into one model: each part placed by a matrix, tinted through its vertex colour, and
// put into a material slot.
class MeshBuilder {
public:
    MeshBuilder& Add(const Mesh& part, const Matrix4x4& placement = Matrix4x4::identity,
                     Color tint = Color::white, int submesh = 0);
    std::shared_ptr<Mesh> Build() const { return std::make_shared<Mesh>(mesh_); }
    const Mesh& mesh() const { return mesh_; }

private:
    Mesh mesh_;
};

}  // namespace engine
