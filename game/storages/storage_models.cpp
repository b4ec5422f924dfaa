#include "game/storages/storage_models.h"

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"

namespace StorageYard {
namespace {

using engine::Color;
using engine::Matrix4x4;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Vector3;

constexpr float kW = StorageModels::kWidth;
constexpr float kH = StorageModels::kHeight;
constexpr float kWall = 0.16f;  // thickness, split between the two faces

void Box(MeshBuilder& b, Vector3 centre, Vector3 size, int slot, Color tint = Color::white) {
    b.Add(*Mesh::Box(size), Matrix4x4::Translate(centre), tint, slot);
}

std::shared_ptr<Mesh> Floor() {
    MeshBuilder b;
    Box(b, {0, 0.04f, 0}, {kW, 0.08f, kW}, 0);
    return b.Build();
}

// Each wall is an outer and an inner slab, so the two materials colour the two faces. The top is
// open: once the roof (and the lintel with it) has faded, the camera sees the items and the
// character inside.
std::shared_ptr<Mesh> Walls() {
    MeshBuilder b;
    const float half = kW * 0.5f, t = kWall * 0.5f, y = kH * 0.5f + 0.08f;
    Box(b, {0, y, half - t * 0.5f}, {kW, kH, t}, 0);
    Box(b, {0, y, half - t * 1.5f}, {kW - kWall * 2, kH, t}, 1);
    for (float side : {-1.0f, 1.0f}) {
        Box(b, {side * (half - t * 0.5f), y, 0}, {t, kH, kW}, 0);
        Box(b, {side * (half - t * 1.5f), y, t * 0.5f}, {t, kH, kW - kWall * 2 - t}, 1);
        // Pillars either side of the opening, in the exterior colour.
        Box(b, {side * (half - 0.2f), y, -half + t}, {0.4f, kH, kWall}, 0);
    }
    // A darker rim along the tops of the back and side walls.
    const Color rim(0.78f, 0.78f, 0.8f);
    const float top = kH + 0.11f;
    Box(b, {0, top, half - kWall * 0.5f}, {kW + 0.04f, 0.06f, kWall + 0.04f}, 0, rim);
    for (float side : {-1.0f, 1.0f})
        Box(b, {side * (half - kWall * 0.5f), top, 0}, {kWall + 0.04f, 0.06f, kW + 0.04f}, 0, rim);
    return b.Build();
}

// The roof and the lintel over the opening fade together when the storage opens, so nothing is
// left between the camera and the inside.
std::shared_ptr<Mesh> Roof() {
    MeshBuilder b;
    const float half = kW * 0.5f, t = kWall * 0.5f;
    Box(b, {0, kH + 0.22f, 0}, {kW + 0.3f, 0.18f, kW + 0.3f}, 0);
    Box(b, {0, kH + 0.36f, 0}, {kW - 0.6f, 0.1f, kW - 0.6f}, 0, Color(0.92f, 0.92f, 0.94f));
    Box(b, {0, kH - 0.12f, -half + t}, {kW - 0.8f, 0.4f, kWall}, 0);
    return b.Build();
}

// Rolled down it fills the opening; its ridges read as a roll-up door from the camera. It hangs
// from its top edge, so scaling it down rolls it up under the lintel.
std::shared_ptr<Mesh> Door() {
    MeshBuilder b;
    const float w = kW - 0.8f, h = kH - 0.32f;
    Box(b, {0, -h * 0.5f, 0}, {w, h, 0.06f}, 0);
    for (int i = 1; i < 7; ++i)
        Box(b, {0, -h * float(i) / 7.0f, -0.04f}, {w - 0.04f, 0.04f, 0.03f}, 0, Color(0.86f, 0.86f, 0.86f));
    Box(b, {0, 0.25f - h, -0.07f}, {0.5f, 0.08f, 0.05f}, 0, Color(0.55f, 0.55f, 0.58f));
    return b.Build();
}

std::shared_ptr<Mesh> Pad() {
    MeshBuilder b;
    b.Add(*Mesh::Cylinder(0.95f, 0.05f, 32), Matrix4x4::Translate({0, 0.025f, 0}), Color(0.85f, 0.85f, 0.88f), 0);
    b.Add(*Mesh::Cylinder(0.8f, 0.06f, 32), Matrix4x4::Translate({0, 0.03f, 0}), Color::white, 0);
    return b.Build();
}

}  // namespace

std::vector<std::pair<std::string, ModelLibrary::Builder>> StorageModels::Builders() {
    return {{"storages/Floor", Floor}, {"storages/Walls", Walls}, {"storages/Roof", Roof},
            {"storages/Door", Door},   {"storages/Pad", Pad}};
}

}  // namespace StorageYard
