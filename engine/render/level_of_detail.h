#pragma once

#include "engine/math/bounds.h"
#include "engine/math/math.h"
#include "engine/render/mesh.h"

namespace engine {

// Level of detail by size on screen: a mesh's coarser level stands in for it where the farthest
// its surface lies from the full mesh's covers less than a set number of pixels.

// The world distance one pixel spans, at the least, anywhere on the local box placed by `model`,
// seen through `viewProjection` in a view of `width` x `height` pixels. 0 when the box reaches the
// camera's plane (nothing coarser may stand in there).
float UnitsPerPixel(const Bounds& local, const Matrix4x4& model, const Matrix4x4& viewProjection, int width,
                    int height);

// The error in the mesh's own units that stays within `pixels` on screen at `model`: 0 when
// pixels is 0, or the mesh must be drawn in full (it reaches the camera's plane).
float AllowedError(const Mesh& mesh, const Matrix4x4& model, const Matrix4x4& viewProjection, int width,
                   int height, float pixels);

// The coarsest level of `mesh` whose error at `model` stays within `pixels` on screen (the mesh
// itself when pixels is 0 or no level is coarse enough).
const Mesh& LevelToDraw(const Mesh& mesh, const Matrix4x4& model, const Matrix4x4& viewProjection, int width,
                        int height, float pixels);

}  // namespace engine
