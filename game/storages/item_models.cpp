/*
 * Builds the item meshes out of coloured primitives. Each model function chains calls on a Kit,
 * which gathers the transformed parts in one mesh builder and hands back a single mesh at the end.
 * A table pairs the functions with their library names, and the public call turns that table into
 * a list of builders without running them. The items rise from y = 0 or just above it, with their
 * fronts towards +z; the signature is centred near the origin instead.
 */
#include "game/storages/item_models.h"

#include <cmath>

#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"

namespace StorageYard {
namespace {

using engine::Color;
using engine::Matrix4x4;
using engine::Mesh;
using engine::Quaternion;
using engine::Vector3;

// Takes 0xRRGGBB and scales each byte to 0..1: 0xE0A43A gives 224, 164 and 58 over 255, about
// 0.88, 0.64, 0.23. Bits above the lowest 24 are ignored.
constexpr Color Hex(unsigned rgb) {
    return Color(float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f);
}

// One model in one material slot; parts differ by their vertex colour.
class Kit {
public:
    Kit& Box(Vector3 centre, Vector3 size, Color c, Quaternion r = Quaternion::identity) {
        // The size is already in the primitive, so the transform keeps a scale of one and only
        // turns the part about its own centre and moves it there.
        b_.Add(*Mesh::Box(size), Matrix4x4::TRS(centre, r, Vector3::one), c);
        return *this;
    }
    Kit& Cylinder(Vector3 centre, float radius, float height, Color c, Quaternion r = Quaternion::identity) {
        b_.Add(*Mesh::Cylinder(radius, height, 20), Matrix4x4::TRS(centre, r, Vector3::one), c);
        return *this;
    }
    // A cylinder whose top radius differs from its bottom one, as a stack of thin slices.
    Kit& Cone(Vector3 base, float bottomRadius, float topRadius, float height, Color c, int slices = 6) {
        // Unlike the other parts, a cone is placed by its bottom, not its centre.
        const float h = height / float(slices);
        for (int i = 0; i < slices; ++i) {
            // Sampled at the middle of the slice, so neither end radius is quite reached: the lamp
            // shade, 0.36 to 0.2 in 6 slices, runs from about 0.347 to 0.213.
            const float t = (float(i) + 0.5f) / float(slices);
            Cylinder(base + Vector3(0, h * (float(i) + 0.5f), 0), bottomRadius + (topRadius - bottomRadius) * t, h,
                     c);
        }
        return *this;
    }
    Kit& Sphere(Vector3 centre, Vector3 scale, Color c) {
        // The base sphere has radius 0.5, so scale gives full diameters: {0.5, 0.46, 0.16} is 0.5
        // wide and 0.16 deep.
        b_.Add(*Mesh::Sphere(0.5f, 20, 12), Matrix4x4::TRS(centre, Quaternion::identity, scale), c);
        return *this;
    }
    Kit& Capsule(Vector3 centre, float radius, float height, Color c, Quaternion r = Quaternion::identity) {
        b_.Add(*Mesh::Capsule(radius, height, 16, 4), Matrix4x4::TRS(centre, r, Vector3::one), c);
        return *this;
    }
    std::shared_ptr<Mesh> Build() const { return b_.Build(); }

private:
    engine::MeshBuilder b_;
};

const Quaternion kOnSide = Quaternion::Euler(0, 0, 90);  // a cylinder's axis along x
const Quaternion kFacing = Quaternion::Euler(90, 0, 0);  // a cylinder's axis along z

std::shared_ptr<Mesh> Lamp() {
    const Color brass = Hex(0xE0A43A), shade = Hex(0xFFE9A8), bulb = Hex(0xFFF6D6);
    // The temporary Kit lives until the end of the whole expression, so the chain may end in
    // Build; models with loops need a named one. The bulb spans 0.66 to 0.82, inside the shade
    // that starts at 0.66.
    return Kit()
        .Cylinder({0, 0.05f, 0}, 0.28f, 0.1f, brass)
        .Cylinder({0, 0.42f, 0}, 0.05f, 0.66f, brass)
        .Sphere({0, 0.74f, 0}, {0.16f, 0.16f, 0.16f}, bulb)
        .Cone({0, 0.66f, 0}, 0.36f, 0.2f, 0.44f, shade)
        .Build();
}

std::shared_ptr<Mesh> Chair() {
    const Color wood = Hex(0xC8743A), cushion = Hex(0xE84A5F);
    Kit k;
    for (float x : {-0.24f, 0.24f})
        for (float z : {-0.24f, 0.24f}) k.Box({x, 0.22f, z}, {0.09f, 0.44f, 0.09f}, wood);
    // The seat starts at 0.42 while the legs reach 0.44, so the parts overlap and no gap shows.
    k.Box({0, 0.47f, 0}, {0.6f, 0.1f, 0.6f}, wood).Box({0, 0.55f, 0.02f}, {0.52f, 0.07f, 0.5f}, cushion);
    for (float x : {-0.24f, 0.24f}) k.Box({x, 0.78f, -0.26f}, {0.08f, 0.52f, 0.08f}, wood);
    k.Box({0, 0.92f, -0.26f}, {0.56f, 0.2f, 0.07f}, wood);
    return k.Build();
}

std::shared_ptr<Mesh> Guitar() {
    const Color body = Hex(0xD9482B), trim = Hex(0xFFD27A), neck = Hex(0x7A4A2A), hole = Hex(0x3A2418);
    // The two body spheres overlap between 0.38 and 0.47, and the hole's front at z = 0.085 stands
    // clear of their surface there.
    return Kit()
        .Sphere({0, 0.24f, 0}, {0.5f, 0.46f, 0.16f}, body)
        .Sphere({0, 0.56f, 0}, {0.38f, 0.36f, 0.15f}, body)
        .Cylinder({0, 0.4f, 0.07f}, 0.08f, 0.03f, hole, kFacing)
        .Box({0, 0.16f, 0.08f}, {0.2f, 0.04f, 0.03f}, trim)
        .Box({0, 0.84f, 0.02f}, {0.08f, 0.56f, 0.06f}, neck)
        .Box({0, 1.12f, 0.02f}, {0.14f, 0.12f, 0.07f}, trim)
        .Build();
}

std::shared_ptr<Mesh> Bicycle() {
    const Color frame = Hex(0x2F9BD9), tyre = Hex(0x3B3F4A), seat = Hex(0x5A3A2A), chrome = Hex(0xD8DDE3);
    Kit k;
    // Centre height equals radius, so the wheels touch y = 0. The hub is 0.02 thicker than the
    // tyre and shows 0.01 on each side.
    for (float x : {-0.255f, 0.255f})
        k.Cylinder({x, 0.19f, 0}, 0.19f, 0.07f, tyre, kFacing).Cylinder({x, 0.19f, 0}, 0.05f, 0.09f, chrome, kFacing);
    k.Box({0, 0.36f, 0}, {0.48f, 0.06f, 0.06f}, frame)
        .Box({-0.12f, 0.28f, 0}, {0.06f, 0.28f, 0.06f}, frame, Quaternion::Euler(0, 0, -25))
        .Box({0.24f, 0.33f, 0}, {0.06f, 0.3f, 0.06f}, frame, Quaternion::Euler(0, 0, 15))
        .Box({-0.09f, 0.5f, 0}, {0.2f, 0.06f, 0.12f}, seat)
        .Box({0.29f, 0.52f, 0}, {0.05f, 0.05f, 0.34f}, chrome)
        .Box({-0.09f, 0.43f, 0}, {0.04f, 0.12f, 0.04f}, chrome);
    return k.Build();
}

std::shared_ptr<Mesh> RecordCrate() {
    const Color crate = Hex(0xB98A4E), slat = Hex(0x9A6B35), vinyl = Hex(0x34303A), label = Hex(0xF2C230);
    Kit k;
    k.Box({0, 0.22f, 0}, {0.7f, 0.44f, 0.5f}, crate);
    // The crate's front is at z = 0.25; the slats run from 0.245 to 0.265, so their faces never
    // coincide with it and flicker.
    for (float y : {0.12f, 0.32f}) k.Box({0, y, 0.255f}, {0.72f, 0.07f, 0.02f}, slat);
    for (int i = 0; i < 5; ++i) {
        const float x = -0.24f + 0.12f * float(i);
        // Records reach from 0.3 to 0.7 and the crate ends at 0.44, so 0.26 shows above it. The
        // label is slightly thicker than the disc, or it would be hidden inside.
        k.Cylinder({x, 0.5f, 0}, 0.2f, 0.03f, vinyl, kOnSide);
        k.Cylinder({x, 0.5f, 0}, 0.07f, 0.035f, i % 2 ? label : Hex(0xE8556D), kOnSide);
    }
    return k.Build();
}

std::shared_ptr<Mesh> Television() {
    const Color cabinet = Hex(0x8E5BD1), screen = Hex(0x5FD3C7), dark = Hex(0x4B4456), knob = Hex(0xF2E6D0);
    // The aerials lean outwards in a V, with their lower ends sunk below the cabinet's top at
    // 0.65.
    return Kit()
        .Box({0, 0.36f, 0}, {0.8f, 0.58f, 0.5f}, cabinet)
        .Box({-0.08f, 0.37f, 0.25f}, {0.5f, 0.42f, 0.02f}, screen)
        .Cylinder({0.28f, 0.46f, 0.26f}, 0.04f, 0.03f, knob, kFacing)
        .Cylinder({0.28f, 0.32f, 0.26f}, 0.04f, 0.03f, knob, kFacing)
        .Box({-0.25f, 0.04f, 0}, {0.08f, 0.08f, 0.3f}, dark)
        .Box({0.25f, 0.04f, 0}, {0.08f, 0.08f, 0.3f}, dark)
        .Box({-0.1f, 0.76f, 0}, {0.03f, 0.3f, 0.03f}, dark, Quaternion::Euler(0, 0, 25))
        .Box({0.1f, 0.76f, 0}, {0.03f, 0.3f, 0.03f}, dark, Quaternion::Euler(0, 0, -25))
        .Build();
}

std::shared_ptr<Mesh> Vase() {
    const Color glaze = Hex(0x3FB68B), band = Hex(0xF7F1E3);
    // The band's radius of 0.215 just exceeds the sphere's 0.21, which keeps it visible around the
    // belly.
    return Kit()
        .Cylinder({0, 0.04f, 0}, 0.15f, 0.08f, glaze)
        .Sphere({0, 0.26f, 0}, {0.42f, 0.42f, 0.42f}, glaze)
        .Cylinder({0, 0.28f, 0}, 0.215f, 0.05f, band)
        .Cone({0, 0.44f, 0}, 0.1f, 0.14f, 0.22f, glaze, 4)
        .Cylinder({0, 0.67f, 0}, 0.16f, 0.05f, band)
        .Build();
}

std::shared_ptr<Mesh> Trophy() {
    const Color gold = Hex(0xF5C542), plinth = Hex(0x6B4C9A), plate = Hex(0xFFF1B8);
    // The plate's back meets the plinth's front at z = 0.19. The rim, at 0.29, is wider than the
    // cup's top slice and covers its edge.
    return Kit()
        .Box({0, 0.07f, 0}, {0.38f, 0.14f, 0.38f}, plinth)
        .Box({0, 0.08f, 0.195f}, {0.2f, 0.07f, 0.01f}, plate)
        .Cylinder({0, 0.2f, 0}, 0.05f, 0.14f, gold)
        .Cone({0, 0.26f, 0}, 0.1f, 0.28f, 0.42f, gold)
        .Capsule({-0.3f, 0.5f, 0}, 0.04f, 0.26f, gold)
        .Capsule({0.3f, 0.5f, 0}, 0.04f, 0.26f, gold)
        .Cylinder({0, 0.69f, 0}, 0.29f, 0.04f, gold)
        .Build();
}

// An inked scribble, laid on an item's surface by the item template.
std::shared_ptr<Mesh> Signature() {
    const Color ink = Hex(0x1F3A8A);
    Kit k;
    // Five heights make four strokes, each ending where the next begins.
    const float ys[] = {0.0f, 0.03f, -0.02f, 0.025f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        const Vector3 a(-0.12f + 0.06f * float(i), ys[i], 0), b(-0.06f + 0.06f * float(i), ys[i + 1], 0);
        const Vector3 mid = (a + b) * 0.5f, d = b - a;
        // Radians to degrees, as Euler expects: the first stroke rises 0.03 over 0.06, about 26.6
        // degrees.
        const float angle = engine::Mathf::Atan2(d.y, d.x) * 57.29578f;
        // The extra length equals the stroke's thickness, 0.006 at each end, and closes the
        // corners between strokes.
        k.Box(mid, {d.magnitude() + 0.012f, 0.012f, 0.006f}, ink, Quaternion::Euler(0, 0, angle));
    }
    k.Box({0.0f, -0.045f, 0}, {0.22f, 0.01f, 0.006f}, ink);
    return k.Build();
}

struct Kind {
    const char* name;
    std::shared_ptr<Mesh> (*build)();
};

// A new item needs its function and a row here. The functions take no colour, so a tint asked of
// the library has no effect on these models.
const Kind kKinds[] = {
    {"items/Lamp", Lamp},           {"items/Chair", Chair},           {"items/Guitar", Guitar},
    {"items/Bicycle", Bicycle},     {"items/RecordCrate", RecordCrate}, {"items/Television", Television},
    {"items/Vase", Vase},           {"items/Trophy", Trophy},         {"items/Signature", Signature},
};

}  // namespace

std::vector<std::pair<std::string, ModelLibrary::Builder>> ItemModels::Builders() {
    std::vector<std::pair<std::string, ModelLibrary::Builder>> out;
    // Only the function pointer is stored; each later call of a builder makes a new mesh, and
    // sharing is left to the library.
    for (const Kind& k : kKinds) out.emplace_back(k.name, k.build);
    return out;
}

}  // namespace StorageYard
