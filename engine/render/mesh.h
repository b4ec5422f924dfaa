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

class Mesh;

// A coarser stand-in for a mesh, and the farthest its surface lies from the mesh's (in the mesh's
// own units). The render system draws it where that distance comes to less than a pixel or so.
struct MeshLevel {
    std::shared_ptr<const Mesh> mesh;
    float error = 0.0f;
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

    // Coarser stand-ins, from finer to coarser, each with this mesh's submesh slots. They belong to
    // the mesh as it was when they were set: once it is edited (MarkChanged) there are none. A copy
    // of the mesh shares them. Levels without a mesh, with other slots or an error that is not
    // finite and positive are left out; the rest are kept in order of error.
    const std::vector<MeshLevel>& levels() const;
    void SetLevels(std::vector<MeshLevel> levels);
    // The coarsest level whose error is at most `allowed`, or this mesh when none is.
    const Mesh& LevelFor(float allowed) const;

    // Primitives with the engine's standard sizes: unit cube, sphere of diameter 1, cylinder and
    // capsule 2 high with radius 0.5 (both upright on y), a 10 x 10 plane facing +y, and a unit quad
    // facing -z (toward a camera looking down +z). Spheres, cylinders and capsules come with
    // levels of fewer segments and rings, down to a few of each.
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
    std::vector<MeshLevel> levels_;
    uint64_t levelsVersion_ = 0;
};

// The most the upper 3x3 of `m` lengthens a vector: exact without shear, an upper bound with it.
float MaxStretch(const Matrix4x4& m);

// Joins meshes into one model: each part placed by a matrix, tinted through its vertex colour, and
// put into a material slot. When parts have levels, the model gets levels too: its level k made
// of every part at its own level k (or its coarsest), with the largest error among them. Parts
// step down together because they are so often layered (a belt round a body, a pupil on an eye):
// primitives of one kind with the same segments keep lying one over the other as they were, where
// parts coarsened each on its own would show through each other.
class MeshBuilder {
public:
    MeshBuilder& Add(const Mesh& part, const Matrix4x4& placement = Matrix4x4::identity,
                     Color tint = Color::white, int submesh = 0);
    std::shared_ptr<Mesh> Build() const;
    const Mesh& mesh() const { return mesh_; }  // all parts in full, without levels

private:
    struct Part {
        std::vector<MeshLevel> levels;  // errors in the model's units
        Matrix4x4 placement;
        Color tint;
        int submesh = 0;
        uint32_t firstVertex = 0, vertexCount = 0;
        size_t firstIndex = 0, indexCount = 0;  // in the slot's index list
    };
    Mesh mesh_;
    std::vector<Part> parts_;
};

}  // namespace engine
