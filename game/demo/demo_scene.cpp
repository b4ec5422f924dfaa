#include "game/demo/demo_scene.h"

#include <memory>
#include <vector>

#include "engine/core/time.h"
#include "engine/data/assets.h"
#include "engine/data/object_template.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/routine/routine.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "toolkit/menu_manager/utils/safe_area.h"
#include "toolkit/touch_input/touch_input_handler.h"
#include "toolkit/touch_input/touch_manager_settings.h"
#include "toolkit/virtual_joysticks/skins/default.h"
#include "toolkit/virtual_joysticks/virtual_joystick.h"

namespace StorageYard::Demo {
namespace {

using namespace engine;

// Materials live as long as the program: renderers only point at them.
Material* Keep(std::unique_ptr<Material> m) {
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
    b.Add(*Mesh::Capsule(0.5f, 1.6f), Matrix4x4::Translate({0, 0.8f, 0}), Color(1.0f, 0.62f, 0.25f), 0);
    b.Add(*Mesh::Sphere(0.13f), Matrix4x4::Translate({-0.17f, 1.25f, 0.43f}), Color::white, 1);
    b.Add(*Mesh::Sphere(0.13f), Matrix4x4::Translate({0.17f, 1.25f, 0.43f}), Color::white, 1);
    b.Add(*Mesh::Box({0.6f, 0.6f, 0.3f}), Matrix4x4::Translate({0, 0.85f, -0.5f}), Color(0.35f, 0.55f, 0.95f),
          1);
    return b.Build();
}

// Walks where the joystick points (screen up is away from the camera) and turns toward where it
// walks.
class DemoCharacter : public Component {
public:
    Ref<DrovaneTools::VirtualJoysticks::VirtualJoystick> joystick;
    float speed = 4.0f;
    float limit = 8.5f;

protected:
    void Update() override {
        if (!joystick) return;
        const Vector2 in = joystick->Input();
        const Vector3 move{in.x, 0.0f, in.y};
        if (move.sqrMagnitude() < 1e-4f) return;
        Transform* t = transform();
        Vector3 pos = t->position() + move * (speed * Time::deltaTime());
        pos.x = Mathf::Clamp(pos.x, -limit, limit);
        pos.z = Mathf::Clamp(pos.z, -limit, limit);
        t->SetPosition(pos);
        t->SetRotation(Quaternion::LookRotation(move.normalized()));
    }
};

// Plays the effects by code, as the game will: a money blast, then the "LUCKY" word, then a
// poof, over and over.
class DemoEffects : public Component {
public:
    ParticleSystem* money = nullptr;
    ParticleSystem* lucky = nullptr;
    ParticleSystem* poof = nullptr;

protected:
    void Start() override { StartRoutine(Play()); }

private:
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

RectTransform* Rectangle(World& world, const char* name, Transform* parent) {
    return world.CreateObject(name, parent)->AddComponent<RectTransform>();
}

// The screen-space UI: a label on a panel kept inside the safe area (clear of a notch), and the
// joystick resting near the bottom of the screen.
DrovaneTools::VirtualJoysticks::VirtualJoystick* BuildUi(World& world, bool belowMoneyCounter) {
    using DrovaneTools::VirtualJoysticks::VirtualJoystick;
    static DrovaneTools::TouchInput::TouchManagerSettings touchSettings;
    SceneObject* input = world.CreateObject("Touch Input");
    auto* handler = input->AddComponent<DrovaneTools::TouchInput::TouchInputHandler>();
    handler->Settings = &touchSettings;
    handler->autoEnabledOnStart = true;

    SceneObject* canvasObject = world.CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();

    const Rect safe = Screen::safeArea();
    const float w = float(Screen::width()), h = float(Screen::height());
    RectTransform* area = Rectangle(world, "Safe Area", canvasObject->transform());
    area->Stretch();
    area->sceneObject()->AddComponent<DrovaneTools::Menus::Utils::SafeArea>();

    const float unit = h / 960.0f;  // the layout was made for a 540 x 960 screen
    RectTransform* panel = Rectangle(world, "Banner", area->transform());
    panel->SetAnchors({0, 1}, {1, 1});
    panel->SetPivot({0.5f, 1});
    panel->SetSizeDelta({-24 * unit, 64 * unit});
    panel->SetAnchoredPosition({0, -(belowMoneyCounter ? 80.0f : 12.0f) * unit});
    auto* back = panel->sceneObject()->AddComponent<Image>();
    back->shape = Image::Shape::RoundedRect;
    back->cornerRadius = 18 * unit;
    back->color = Color(0.1f, 0.14f, 0.22f, 0.72f);
    back->raycastTarget = false;

    RectTransform* labelRect = Rectangle(world, "Label", panel->transform());
    labelRect->SetAnchors({0, 0}, {1, 1});
    labelRect->SetSizeDelta(Vector2::zero);
    labelRect->SetAnchoredPosition(Vector2::zero);
    auto* label = labelRect->sceneObject()->AddComponent<Text>();
    label->SetText("Storage Yard - drag to walk");
    label->fontSize = 26 * unit;
    label->bold = true;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = Color::white;

    SceneObject* stick = world.CreateObject("Joystick", canvasObject->transform());
    stick->transform()->SetPosition({w * 0.5f, safe.y + 170 * unit, 0});
    // The Default skin: a ring with a knob that moves inside it.
    RectTransform* skinRect = Rectangle(world, "Skin", stick->transform());
    auto* skin = skinRect->sceneObject()->AddComponent<DrovaneTools::VirtualJoysticks::Skins::Default>();
    skin->mainGroup = skinRect->sceneObject()->AddComponent<CanvasGroup>();
    skin->rootRect = Rectangle(world, "Rest", skinRect->transform());
    skin->centerRect = Rectangle(world, "Ring", skinRect->transform());
    auto* ring = skin->centerRect->sceneObject()->AddComponent<Image>();
    ring->shape = Image::Shape::Ring;
    ring->ringThickness = 5 * unit;
    ring->color = Color(1, 1, 1, 0.85f);
    ring->raycastTarget = false;  // the joystick is not a UI control for the touch manager
    skin->stickRect = Rectangle(world, "Knob", skinRect->transform());
    auto* knob = skin->stickRect->sceneObject()->AddComponent<Image>();
    knob->shape = Image::Shape::Ellipse;
    knob->color = Color(1, 1, 1, 0.9f);
    knob->raycastTarget = false;

    auto* joystick = stick->AddComponent<VirtualJoystick>();
    // Reset: it follows the finger like Default but rests (and stays drawn) at its home between touches.
    joystick->joystickType = VirtualJoystick::JoystickTypes::Reset;
    joystick->movementRadius = 1.0f;
    return joystick;
}

}  // namespace

bool BuildDemoSceneIfEmpty(World& world) {
    if (world.FindFirstObjectOfType<Camera>()) return false;
    World::ConstructionScope scope(world);  // everything comes alive together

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
    Crate("Roof", {3.4f, 1.75f, 1.8f}, {2.4f, 0.15f, 3.8f}, 0, glass);

    SceneObject* hero = world.CreateObject("Character");
    auto* body = hero->AddComponent<MeshRenderer>();
    body->SetMesh(CharacterModel());
    Material* skin = Lit("Skin", Color::white);
    Material* details = Lit("Details", Color::white);
    body->SetSharedMaterials({skin, details});
    auto* shadow = hero->AddComponent<BlobShadow>();
    shadow->radius = 0.75f;
    shadow->strength = 0.5f;
    // The game's menus: the home overlay with its movement hint, and the money counter at the top.
    ObjectTemplate* menus = Assets::LoadTemplate("menus/MenuManager");
    if (menus) menus->Instantiate();
    hero->AddComponent<DemoCharacter>()->joystick = BuildUi(world, menus != nullptr);
    hero->transform()->SetPosition({-0.6f, 0, -0.4f});
    hero->transform()->SetEulerAngles({0, 200, 0});

    ParticleSystem* shine = Effect(world, "Shine", {3.4f, 1.9f, 1.8f});
    ParticlePresets::Shine(*shine);
    shine->looping = true;
    shine->burstCount = 4;
    shine->emissionRate = 6.0f;
    shine->duration = 1.0f;
    shine->playOnAwake = true;
    shine->Play();

    auto* effects = world.CreateObject("Effects")->AddComponent<DemoEffects>();
    effects->money = Effect(world, "Money", {-1.0f, 1.6f, 2.2f});
    ParticlePresets::MoneyBlast(*effects->money);
    effects->lucky = Effect(world, "Lucky", {-1.0f, 2.6f, 2.2f});
    ParticlePresets::LuckyText(*effects->lucky);
    effects->poof = Effect(world, "Poof", {1.6f, 0.2f, -2.6f});
    ParticlePresets::Poof(*effects->poof);
    return true;
}

}  // namespace StorageYard::Demo
