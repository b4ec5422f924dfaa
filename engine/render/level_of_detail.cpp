#include "engine/render/level_of_detail.h"

#include <algorithm>
#include <cmath>

namespace engine {

float UnitsPerPixel(const Bounds& local, const Matrix4x4& model, const Matrix4x4& viewProjection, int width,
                    int height) {
    if (local.empty() || width <= 0 || height <= 0) return 0.0f;
    const Vector3 centre = model.MultiplyPoint3x4(local.center());
    const Vector3 h = local.size() * 0.5f;
    const Vector3 extent{
        std::abs(model(0, 0)) * h.x + std::abs(model(0, 1)) * h.y + std::abs(model(0, 2)) * h.z,
        std::abs(model(1, 0)) * h.x + std::abs(model(1, 1)) * h.y + std::abs(model(1, 2)) * h.z,
        std::abs(model(2, 0)) * h.x + std::abs(model(2, 1)) * h.y + std::abs(model(2, 2)) * h.z};
    const float reach = extent.magnitude();  // no point of the box is farther from its centre
    const Matrix4x4& m = viewProjection;
    auto row = [&](int r) { return Vector3(m(r, 0), m(r, 1), m(r, 2)); };
    auto clip = [&](int r) { return Vector3::Dot(row(r), centre) + m(r, 3); };
    // Clip w grows along the view direction by |row 3| a unit (1 in perspective, 0 orthographic);
    // the box's nearest point has the smallest w.
    const float wCentre = clip(3);
    const float wGrowth = row(3).magnitude();
    const float wNearest = wCentre - wGrowth * reach;
    if (!(wNearest > 1e-6f)) return 0.0f;
    // A step of one unit moves a point by at most |row| / w in normalised device x (or y), plus as
    // much again times its distance from the middle when the step changes w.
    auto ndcPerUnit = [&](int r) {
        const float offCentre = std::min(1.0f, std::abs(clip(r) / wCentre));
        return row(r).magnitude() + offCentre * wGrowth;
    };
    const float pixelsPerUnit =
        std::max(0.5f * float(width) * ndcPerUnit(0), 0.5f * float(height) * ndcPerUnit(1)) / wNearest;
    return pixelsPerUnit > 0.0f && std::isfinite(pixelsPerUnit) ? 1.0f / pixelsPerUnit : 0.0f;
}

float AllowedError(const Mesh& mesh, const Matrix4x4& model, const Matrix4x4& viewProjection, int width,
                   int height, float pixels) {
    if (!(pixels > 0.0f)) return 0.0f;
    const float stretch = MaxStretch(model);
    if (!(stretch > 0.0f)) return 0.0f;
    return pixels * UnitsPerPixel(mesh.bounds(), model, viewProjection, width, height) / stretch;
}

const Mesh& LevelToDraw(const Mesh& mesh, const Matrix4x4& model, const Matrix4x4& viewProjection, int width,
                        int height, float pixels) {
    if (mesh.levels().empty()) return mesh;
    return mesh.LevelFor(AllowedError(mesh, model, viewProjection, width, height, pixels));
}

}  // namespace engine
