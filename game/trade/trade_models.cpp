#include "game/trade/trade_models.h"

#include <memory>

#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/render/mesh.h"

namespace StorageYard {

namespace {

using engine::Color;
using engine::Matrix4x4;
using engine::Mesh;
using engine::Quaternion;
using engine::Vector3;

Matrix4x4 At(Vector3 position) {
    return Matrix4x4::Translate(position);
}

Color Darker(Color c, float f) {
    return Color(c.r * f, c.g * f, c.b * f, c.a);
}

const Color kSkin(1.0f, 0.80f, 0.62f);
const Color kEye(0.16f, 0.18f, 0.26f);  // dark rim colour rather than pure black

// Facing +z, feet at y = 0.
void AddFace(engine::MeshBuilder& b, float headY, float frontZ) {
    b.Add(*Mesh::Sphere(0.085f, 12, 8), At({-0.14f, headY, frontZ}), Color::white);
    b.Add(*Mesh::Sphere(0.085f, 12, 8), At({0.14f, headY, frontZ}), Color::white);
    b.Add(*Mesh::Sphere(0.045f, 10, 6), At({-0.14f, headY, frontZ + 0.06f}), kEye);
    b.Add(*Mesh::Sphere(0.045f, 10, 6), At({0.14f, headY, frontZ + 0.06f}), kEye);
}

// Round body with a face, a cap and both arms held forward to carry the stack.
std::shared_ptr<Mesh> PlayerModel(Color body) {
    engine::MeshBuilder b;
    b.Add(*Mesh::Capsule(0.42f, 1.5f), At({0, 0.75f, 0}), body);
    b.Add(*Mesh::Cylinder(0.44f, 0.16f), At({0, 0.5f, 0}), Darker(body, 0.7f));  // belt
    AddFace(b, 1.18f, 0.36f);
    b.Add(*Mesh::Sphere(0.36f), Matrix4x4::TRS({0, 1.42f, 0}, Quaternion::identity, {1.15f, 0.5f, 1.15f}),
          Color(0.22f, 0.42f, 0.86f));                                                          // cap
    b.Add(*Mesh::Box({0.5f, 0.06f, 0.3f}), At({0, 1.42f, 0.36f}), Color(0.22f, 0.42f, 0.86f));  // peak
    const Quaternion forward = Quaternion::Euler(90, 0, 0);
    b.Add(*Mesh::Capsule(0.1f, 0.55f), Matrix4x4::TRS({-0.4f, 0.85f, 0.28f}, forward, Vector3::one), body);
    b.Add(*Mesh::Capsule(0.1f, 0.55f), Matrix4x4::TRS({0.4f, 0.85f, 0.28f}, forward, Vector3::one), body);
    b.Add(*Mesh::Sphere(0.11f), At({-0.4f, 0.85f, 0.55f}), kSkin);
    b.Add(*Mesh::Sphere(0.11f), At({0.4f, 0.85f, 0.55f}), kSkin);
    return b.Build();
}

// A little smaller than the player: shirt, trousers and a round head.
std::shared_ptr<Mesh> BuyerModel(Color shirt) {
    engine::MeshBuilder b;
    b.Add(*Mesh::Capsule(0.2f, 0.7f), At({-0.14f, 0.35f, 0}), Color(0.28f, 0.30f, 0.42f));
    b.Add(*Mesh::Capsule(0.2f, 0.7f), At({0.14f, 0.35f, 0}), Color(0.28f, 0.30f, 0.42f));
    b.Add(*Mesh::Capsule(0.34f, 0.85f), At({0, 0.9f, 0}), shirt);
    b.Add(*Mesh::Sphere(0.27f), At({0, 1.45f, 0}), kSkin);
    AddFace(b, 1.5f, 0.22f);
    b.Add(*Mesh::Sphere(0.28f), Matrix4x4::TRS({0, 1.6f, -0.03f}, Quaternion::identity, {1.0f, 0.55f, 1.0f}),
          Darker(shirt, 0.45f));  // hair
    const Quaternion forward = Quaternion::Euler(70, 0, 0);
    b.Add(*Mesh::Capsule(0.09f, 0.5f), Matrix4x4::TRS({-0.36f, 1.0f, 0.16f}, forward, Vector3::one), shirt);
    b.Add(*Mesh::Capsule(0.09f, 0.5f), Matrix4x4::TRS({0.36f, 1.0f, 0.16f}, forward, Vector3::one), shirt);
    return b.Build();
}

// A bundle of notes with a paper band round its middle.
std::shared_ptr<Mesh> MoneyPackModel(Color notes) {
    engine::MeshBuilder b;
    b.Add(*Mesh::Box({0.62f, 0.2f, 0.34f}), At({0, 0.1f, 0}), notes);
    b.Add(*Mesh::Box({0.58f, 0.02f, 0.30f}), At({0, 0.205f, 0}), Darker(notes, 0.8f));  // top note edge
    b.Add(*Mesh::Box({0.14f, 0.22f, 0.36f}), At({0, 0.1f, 0}), Color(0.98f, 0.96f, 0.86f));
    return b.Build();
}

// The spot an item is dropped on: a low round platform with a rim, flush with the ground.
std::shared_ptr<Mesh> SalesCounterModel(Color top) {
    engine::MeshBuilder b;
    b.Add(*Mesh::Cylinder(0.78f, 0.06f, 32), At({0, 0.03f, 0}), Color(0.97f, 0.97f, 0.95f));
    b.Add(*Mesh::Cylinder(0.66f, 0.08f, 32), At({0, 0.04f, 0}), top);
    return b.Build();
}

// The floor of the sales area: a warm mat with a lighter border, 1 x 1 units (scaled by its object).
std::shared_ptr<Mesh> SalesMatModel(Color mat) {
    engine::MeshBuilder b;
    b.Add(*Mesh::Box({1.0f, 0.02f, 1.0f}), At({0, 0.01f, 0}), Color(0.98f, 0.95f, 0.88f));
    b.Add(*Mesh::Box({0.94f, 0.03f, 0.94f}), At({0, 0.015f, 0}), mat);
    return b.Build();
}

}  // namespace

std::vector<std::pair<std::string, ModelLibrary::TintedBuilder>> TradeModels::Builders() {
    return {{"trade/Player", PlayerModel},
            {"trade/Buyer", BuyerModel},
            {"trade/MoneyPack", MoneyPackModel},
            {"trade/SalesCounter", SalesCounterModel},
            {"trade/SalesMat", SalesMatModel}};
}

}  // namespace StorageYard
