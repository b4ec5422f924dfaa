/*
 * Fills a world that has no camera with a small playable scene: camera, light, ground, crates, a
 * character that follows the pointer, and particle effects. BuildDemoSceneIfEmpty does the
 * assembly with the help of the small factories above it. After that the two components carry the
 * scene: one turns pointer drags into movement on each update, the other runs an endless routine
 * that fires three effects in turn. Materials are kept in a list for the whole program, since the
 * renderers hold plain pointers to them.
 */
#include "app/demo_scene.h"

#include <memory>
#include <vector>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/routine/routine.h"
#include "engine/scene/transform.h"

namespace app {
namespace {

using namespace engine;

// Materials live as long as the program: renderers only point at them.
Material* Keep(std::unique_ptr<Material> m) {
    // The vector may move its unique_ptrs as it grows, but the materials themselves stay where
    // they are, so pointers handed out earlier remain valid. Nothing is ever removed, so each call
    // adds one more material.
    static std::vector<std::unique_ptr<Material>> kept;
    kept.push_back(std::move(m));
    return kept.back().get();
}

Material* Lit(const char* name, Color c) {
    return Keep(std::make_unique<Material>(name, c));
}

// A rounded little figure from the primitives: body, head, eyes and a backpack in one mesh, so it
// draws as one model with two material slots (skin and details).
std::shared_ptr<Mesh> CharacterModel() {
    MeshBuilder b;
    // The last argument of Add is the material slot: 0 for the body, 1 for the eyes and the
    // backpack. It must match the order of the list given to SetSharedMaterials when the character
    // is built.
    b.Add(*Mesh::Capsule(0.5f, 1.6f), Matrix4x4::Translate({0, 0.8f, 0}), Color(1.0f, 0.62f, 0.25f), 0);
    b.Add(*Mesh::Sphere(0.13f), Matrix4x4::Translate({-0.17f, 1.25f, 0.43f}), Color::white, 1);
    b.Add(*Mesh::Sphere(0.13f), Matrix4x4::Translate({0.17f, 1.25f, 0.43f}), Color::white, 1);
    b.Add(*Mesh::Box({0.6f, 0.6f, 0.3f}), Matrix4x4::Translate({0, 0.85f, -0.5f}), Color(0.35f, 0.55f, 0.95f),
          1);
    return b.Build();
}

// Walks where the player steers: drag anywhere; the character turns toward where it walks.
class DemoCharacter : public Component {
public:
    float speed = 4.0f;
    float limit = 8.5f;

protected:
    void Update() override {
        const PointerState p = Input::primaryPointer();
        // The drag is measured from where the press began, not from the last frame, so holding the
        // pointer still away from that point keeps the character walking.
        if (p.pressedThisFrame) origin_ = p.position;
        Vector3 move = Vector3::zero;
        if (p.down) {
            // A drag of 80 is full speed. A drag of 40 to the right gives d = 0.5 and so 2 units
            // per second at the default speed, and one of 160 is cut back to length 1. The
            // vertical part of the drag becomes movement along z.
            Vector2 d = (p.position - origin_) / 80.0f;
            if (d.magnitude() > 1.0f) d = d.normalized();
            move = {d.x, 0.0f, d.y};
        }
        // This compares the squared length, so moves shorter than 0.01 are dropped. Returning here
        // also keeps a zero vector, which has no direction, away from normalized and LookRotation,
        // and the character goes on facing where it last walked.
        if (move.sqrMagnitude() < 1e-4f) return;
        Transform* t = transform();
        Vector3 pos = t->position() + move * (speed * Time::deltaTime());
        // Clamping x and z separately lets the character slide along an edge of the square when it
        // is steered into it at an angle.
        pos.x = Mathf::Clamp(pos.x, -limit, limit);
        pos.z = Mathf::Clamp(pos.z, -limit, limit);
        t->SetPosition(pos);
        // The turn follows the steering and not the distance covered, so the character still turns
        // while the limit holds it in place.
        t->SetRotation(Quaternion::LookRotation(move.normalized()));
    }

private:
    Vector2 origin_;
};

// Plays the effects by code, as the game will: a money blast, then the "LUCKY" word, then a
// poof, over and over.
class DemoEffects : public Component {
public:
    // The three pointers are not checked for null. The scene builder sets them after adding the
    // component, and Play waits before it first uses one.
    ParticleSystem* money = nullptr;
    ParticleSystem* lucky = nullptr;
    ParticleSystem* poof = nullptr;

protected:
    void Start() override { StartRoutine(Play()); }

private:
    // One round takes 4 seconds: money at 0.3, lucky at 1.2, poof at 2.8, then a last wait before
    // the next round begins at 4.0.
    Routine Play() {
        for (;;) {
            co_await Wait::Seconds(0.3f);
            money->Play();
            co_await Wait::Seconds(0.9f);
            lucky->Play();
            co_await Wait::Seconds(1.6f);
            poof->Play();
            co_await Wait::Seconds(1.2f);
        }
    }
};

ParticleSystem* Effect(World& world, const char* name, Vector3 at) {
    SceneObject* o = world.CreateObject(name);
    o->transform()->SetPosition(at);
    return o->AddComponent<ParticleSystem>();
}

SceneObject* Crate(const char* name, Vector3 at, Vector3 size, float yaw, Material* material) {
    SceneObject* o = CreatePrimitive(PrimitiveType::Cube, name);
    o->transform()->SetPosition({at.x, at.y + size.y * 0.5f, at.z});
    o->transform()->SetLocalScale(size);
    o->transform()->SetEulerAngles({0, yaw, 0});
    o->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    return o;
}

}  // namespace

bool BuildDemoSceneIfEmpty(World& world) {
    // Any camera marks the world as already built, and nothing is added. The camera created next
    // makes a second call on the same world return false too.
    if (world.FindFirstObjectOfType<Camera>()) return false;

    SceneObject* cam = world.CreateObject("Main Camera");
    cam->transform()->SetPosition({0, 12.5f, -10.5f});
    cam->transform()->LookAt({0, 0, 0.8f});
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 50.0f;
    camera->backgroundColor = Color(0.55f, 0.78f, 0.95f);

    SceneObject* sun = world.CreateObject("Sun");
    sun->transform()->SetEulerAngles({55, -35, 0});
    auto* light = sun->AddComponent<Light>();
    light->intensity = 0.65f;

    SceneObject* ground = CreatePrimitive(PrimitiveType::Plane, "Ground");
    ground->transform()->SetLocalScale({6, 1, 6});
    ground->GetComponent<MeshRenderer>()->SetSharedMaterial(Lit("Ground", Color(0.56f, 0.7f, 0.46f)));

    Material* wood = Lit("Wood", Color(0.76f, 0.55f, 0.33f));
    Material* steel = Lit("Steel", Color(0.45f, 0.6f, 0.78f));
    Crate("Crate A", {-3.2f, 0, 2.5f}, {1.4f, 1.4f, 1.4f}, 15, wood);
    Crate("Crate B", {-1.8f, 0, 3.4f}, {1, 1, 1}, -20, wood);
    Crate("Container", {3.4f, 0, 1.8f}, {1.8f, 1.6f, 3.2f}, 0, steel);
    SceneObject* small = Crate("Crate C", {2.0f, 0, -2.6f}, {0.9f, 0.9f, 0.9f}, 35, wood);
    // One crate tinted through its own material copy; the shared wood stays as it is.
    small->GetComponent<MeshRenderer>()->material()->SetMainColor(Color(0.9f, 0.35f, 0.3f));

    // A see-through roof over the container: transparent surfaces draw after the opaque ones.
    Material* glass = Lit("Roof", Color(0.95f, 0.95f, 1.0f, 0.45f));
    glass->transparent = true;
    // The container's top is at 1.6 and the roof's underside at 1.75, which leaves a gap of 0.15
    // between them.
    Crate("Roof", {3.4f, 1.75f, 1.8f}, {2.4f, 0.15f, 3.8f}, 0, glass);

    SceneObject* hero = world.CreateObject("Character");
    auto* body = hero->AddComponent<MeshRenderer>();
    body->SetMesh(CharacterModel());
    Material* skin = Lit("Skin", Color::white);
    Material* details = Lit("Details", Color::white);
    // The order gives the slots: skin is slot 0 and details slot 1, as numbered in CharacterModel.
    body->SetSharedMaterials({skin, details});
    auto* shadow = hero->AddComponent<BlobShadow>();
    shadow->radius = 0.75f;
    shadow->strength = 0.5f;
    hero->AddComponent<DemoCharacter>();
    hero->transform()->SetPosition({-0.6f, 0, -0.4f});
    hero->transform()->SetEulerAngles({0, 200, 0});

    ParticleSystem* shine = Effect(world, "Shine", {3.4f, 1.9f, 1.8f});
    ParticlePresets::Shine(*shine);
    // The preset is applied first so that these settings have the last word, and Play comes after
    // them all.
    shine->looping = true;
    shine->burstCount = 4;
    shine->emissionRate = 6.0f;
    shine->duration = 1.0f;
    shine->playOnAwake = true;
    shine->Play();

    auto* effects = world.CreateObject("Effects")->AddComponent<DemoEffects>();
    // The effects get their presets here but are not started; DemoEffects plays them on its own
    // schedule.
    effects->money = Effect(world, "Money", {-1.0f, 1.6f, 2.2f});
    ParticlePresets::MoneyBlast(*effects->money);
    effects->lucky = Effect(world, "Lucky", {-1.0f, 2.6f, 2.2f});
    ParticlePresets::LuckyText(*effects->lucky);
    effects->poof = Effect(world, "Poof", {1.6f, 0.2f, -2.6f});
    ParticlePresets::Poof(*effects->poof);
    return true;
}

}  // namespace app
