/*
 * Builds a demo scene with four managed cameras around a moving target, and runs the panel that
 * switches between them and plays shakes. The builder loads the shared assets first, then makes
 * the set, the target, the rendering camera with its manager, the four virtual cameras and finally
 * the buttons. Button clicks call the component's methods, which hand the transition to a managed
 * camera and record the camera's index and a short description of the action. Separately, the
 * per-frame update asks the manager what is current and writes it to the status line. The camera,
 * label and kind lists share one index, so their order must stay the same.
 */
#include "examples/camera_manager/camera_example.h"

#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/assets.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/vcam/camera_brain.h"
#include "engine/vcam/virtual_camera.h"
#include "examples/example_scene.h"
#include "examples/example_ui.h"
#include "toolkit/camera_manager/camera_manager.h"
#include "toolkit/camera_manager/managed_blend_list_camera.h"
#include "toolkit/camera_manager/managed_clear_shot.h"
#include "toolkit/camera_manager/managed_free_look.h"
#include "toolkit/camera_manager/managed_virtual_camera.h"

namespace DrovaneTools::Examples {

using namespace engine;
using Cameras::CameraManager;

// An index outside the list or an empty slot leaves the shown camera and the status text as they
// were.
void CameraExample::Show(int index) {
    if (index < 0 || index >= static_cast<int>(cameras.size()) || !cameras[static_cast<size_t>(index)])
        return;
    shown_ = index;
    lastAction_ = "its default transition";
    cameras[static_cast<size_t>(index)]->Transition();
}

// Wraps at the end of the list: with four cameras, 3 gives (3 + 1) % 4 = 0. An empty list gives 0,
// which also avoids a modulo by zero, so callers must still check for an empty list before
// indexing with the result.
int CameraExample::Next() const {
    return cameras.empty() ? 0 : (shown_ + 1) % static_cast<int>(cameras.size());
}

// The index is stored only once the camera is known to exist, so a press that finds none changes
// nothing. Custom takes a different overload because it needs a curve as well as a duration.
void CameraExample::ShowNextWithStyle(BlendStyle style) {
    const int next = Next();
    Cameras::ManagedCamera* camera = cameras.empty() ? nullptr : cameras[static_cast<size_t>(next)].Get();
    if (!camera) return;
    shown_ = next;
    if (style == BlendStyle::Custom) {
        // Overshoots a little and settles: what a curve can do that the fixed styles cannot.
        AnimationCurve curve;
        // Keys are time and value, both as fractions of the blend. Over the 1.5 second blend time
        // the 0.7 key falls at 1.05 seconds, 12% past the goal, and the last key must return to 1
        // so that the blend ends exactly on the new camera.
        curve.AddKey(0.0f, 0.0f);
        curve.AddKey(0.7f, 1.12f);
        curve.AddKey(1.0f, 1.0f);
        camera->Transition(kStyleBlendTime, curve);
    } else {
        camera->Transition(kStyleBlendTime, style);
    }
    // Indexed by the numeric value of the style, so the names must follow the order in which
    // BlendStyle declares its values. A new style needs an entry here too.
    static const char* const kNames[] = {"Cut",    "EaseInOut", "EaseIn", "EaseOut",
                                         "HardIn", "HardOut",   "Linear", "Custom"};
    lastAction_ = std::string("by ") + kNames[static_cast<int>(style)];
}

// Advances like ShowNextWithStyle, but hands over a speed and an upper limit on the blend time
// instead of a fixed duration. At 6 units per second, the 4 second limit corresponds to 24 units.
void CameraExample::ShowNextBySpeed() {
    const int next = Next();
    Cameras::ManagedCamera* camera = cameras.empty() ? nullptr : cameras[static_cast<size_t>(next)].Get();
    if (!camera) return;
    shown_ = next;
    camera->TransitionBySpeed(kSpeed, kMaxSpeedBlend, BlendStyle::EaseInOut);
    lastAction_ = "by speed";
}

void CameraExample::PlayBump() {
    if (bump) bump->Play();
}
void CameraExample::PlayRumble() {
    if (rumble) rumble->Play();
}
void CameraExample::StopShakes() {
    if (CameraManager* m = CameraManager::Instance()) m->ShakeStopAll(false);
}

// Polls the manager instead of trusting shown_, so the name follows the camera that is really
// current, while the action text still tells what the last button press asked for. Without a label
// or a manager there is nothing to write.
void CameraExample::Update() {
    Text* text = status.Get();
    CameraManager* manager = CameraManager::Instance();
    if (!text || !manager) return;
    const Cameras::Transition* t = manager->CurrentTransition();
    std::string name = "none", kind;
    // Stops at the shortest of the three lists, so a missing label or kind is never read. The
    // check for an empty slot matters: without it, an empty slot would match when the manager has
    // no current camera, and "none" would be lost.
    for (size_t i = 0; i < cameras.size() && i < labels.size() && i < kinds.size(); ++i)
        if (cameras[i] && cameras[i].Get() == manager->CurrentManagedCamera()) {
            name = labels[i];
            kind = kinds[i];
        }
    char line[200];
    // With no transition running the progress counts as 1 and shows 100%; a progression of 0.456
    // rounds to 46%. Text longer than the buffer is cut off, still terminated.
    std::snprintf(line, sizeof line, "%s - %s\n%s  |  blend %d%%  |  shakes %zu", name.c_str(), kind.c_str(),
                  lastAction_.c_str(), static_cast<int>(std::lround((t ? t->progression : 1.0f) * 100.0f)),
                  manager->Shakes().size());
    text->SetText(line);
}

namespace {

// Circles the set so the cameras have something to follow; passes behind the wall once a lap.
class CameraExampleMover : public Component {
public:
    float radius = 4.0f;
    float degreesPerSecond = 40.0f;

protected:
    // Turns by elapsed time, so the speed doesn't depend on the frame rate: 40 degrees per second
    // makes a lap in 9 seconds. Angle 0 is at +Z and 90 degrees at +X, since x takes the sine and
    // z the cosine.
    void Update() override {
        angle_ += degreesPerSecond * Time::deltaTime();
        const float a = angle_ * Mathf::Deg2Rad;
        transform()->SetPosition({Mathf::Sin(a) * radius, 0.6f, Mathf::Cos(a) * radius});
    }

private:
    float angle_ = 0.0f;
};

// The example owns the material and the caller gets a plain pointer. That pointer stays valid when
// the vector grows, because only the unique_ptr moves and not the material it holds.
Material* NewMaterial(CameraExample& owner, const char* name, Color color) {
    owner.materials.push_back(std::make_unique<Material>(name, color));
    return owner.materials.back().get();
}

SceneObject* Block(CameraExample& owner, const char* name, Vector3 at, Vector3 size, Color color,
                   bool solid) {
    SceneObject* o = CreatePrimitive(PrimitiveType::Cube, name);
    o->transform()->SetPosition({at.x, at.y + size.y * 0.5f, at.z});
    o->transform()->SetLocalScale(size);
    o->GetComponent<MeshRenderer>()->SetSharedMaterial(NewMaterial(owner, name, color));
    // A unit box scaled with the object; only solids block the clear shot's view.
    if (solid) o->AddComponent<BoxCollider>();
    return o;
}

// Aims the object once at a point. A target given as well is set on the camera as its lookAt;
// without one that stays null, as for the tour's overviews.
VirtualCamera* FixedView(World& world, const char* name, Transform* parent, Vector3 at, Vector3 lookAt,
                         Transform* lookAtTarget = nullptr) {
    SceneObject* o = world.CreateObject(name, parent);
    o->transform()->SetPosition(at);
    o->transform()->LookAt(lookAt);
    auto* v = o->AddComponent<VirtualCamera>();
    v->lookAt = lookAtTarget;
    return v;
}

RectTransform* Rectangle(World& world, const char* name, Transform* parent) {
    return world.CreateObject(name, parent)->AddComponent<RectTransform>();
}

// Scales the corner radius and font size to the screen, then calls the shared helper. The
// qualified name is needed to reach that one, as this function hides it from unqualified calls in
// this namespace.
Button* AddButton(World& world, Transform* parent, const std::string& label, Rect at, float unit,
                  Color color) {
    return Examples::AddButton(world, parent, label, at,
                               {.color = color, .cornerRadius = 12 * unit, .fontSize = 19 * unit});
}

bool BuildCameraExample(World& world) {
    auto* bump = Assets::Load<Cameras::Shake>("CameraExample/Bump");
    auto* rumble = Assets::Load<Cameras::Shake>("CameraExample/Rumble");
    auto* transition = Assets::Load<Cameras::Transition>("CameraExample/Transition");
    // Checked before anything is created, so a failed load leaves no half-built scene in the
    // world.
    if (!bump || !rumble || !transition) {
        Log::Error("CameraExample: its data assets under data/CameraExample/ are missing or broken");
        return false;
    }

    World::ConstructionScope scope(world);
    SceneObject* root = world.CreateObject("Camera Example");
    auto* example = root->AddComponent<CameraExample>();
    example->bump = bump;
    example->rumble = rumble;

    SceneObject* sun = world.CreateObject("Sun");
    sun->transform()->SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun->AddComponent<Light>();

    // The set: a yard floor, a wall the clear shot must see around, crates and posts for depth.
    Block(*example, "Ground", {0, -0.1f, 0}, {22, 0.1f, 22}, Color(0.55f, 0.62f, 0.48f), false);
    Block(*example, "Wall", {0, 0, 1.2f}, {3.5f, 2.6f, 0.4f}, Color(0.78f, 0.42f, 0.32f), true);
    Block(*example, "Crate A", {-6, 0, -5}, {1.4f, 1.4f, 1.4f}, Color(0.76f, 0.55f, 0.33f), false);
    Block(*example, "Crate B", {6.5f, 0, 4}, {1.8f, 1.2f, 1.2f}, Color(0.66f, 0.47f, 0.29f), false);
    Block(*example, "Crate C", {-5, 0, 6}, {1.0f, 2.2f, 1.0f}, Color(0.35f, 0.55f, 0.95f), false);
    for (int i = 0; i < 4; ++i) {
        // Angles 45, 135, 225 and 315 degrees put the posts near the corners: 8.5 * sin(45°) is
        // about 6, so the first stands at (6, 6).
        const float a = (45.0f + 90.0f * static_cast<float>(i)) * Mathf::Deg2Rad;
        Block(*example, "Post", {Mathf::Sin(a) * 8.5f, 0, Mathf::Cos(a) * 8.5f}, {0.4f, 3.0f, 0.4f},
              Color(0.92f, 0.86f, 0.7f), false);
    }
    SceneObject* target = CreatePrimitive(PrimitiveType::Sphere, "Target");
    target->GetComponent<MeshRenderer>()->SetSharedMaterial(
        NewMaterial(*example, "Target", Color(1.0f, 0.6f, 0.15f)));
    target->transform()->SetLocalScale({1.2f, 1.2f, 1.2f});
    target->AddComponent<CameraExampleMover>();
    // Matches the mover's position at angle 0 with radius 4, so the target doesn't jump on its
    // first update. Change the two together.
    target->transform()->SetPosition({0, 0.6f, 4});
    Transform* focus = target->transform();

    // The rendering camera: brain first, then the manager, which finds both on its object.
    SceneObject* cam = world.CreateObject("Main Camera");
    cam->transform()->SetPosition({0, 6, -10});
    cam->transform()->LookAt({0, 0, 0});
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = Color(0.55f, 0.72f, 0.9f);
    cam->AddComponent<CameraBrain>();
    auto* manager = cam->AddComponent<CameraManager>();
    manager->defaultTransition = transition;

    // 1. A plain camera that follows the target with damping.
    SceneObject* followObject = world.CreateObject("Follow");
    auto* follow = followObject->AddComponent<VirtualCamera>();
    follow->follow = focus;
    follow->lookAt = focus;
    follow->followOffset = {0, 6.0f, -10.0f};
    follow->damping = {0.6f, 0.6f, 0.6f};
    auto* managedFollow = followObject->AddComponent<Cameras::ManagedVirtualCamera>();
    // Only this camera asks to be current at the start. It has to be the first in the list,
    // because shown_ starts at 0 and the first "next" press therefore goes to index 1.
    managedFollow->setCurrentAtAwake = true;

    // 2. A free look turning round the target on its three rigs.
    SceneObject* orbitObject = world.CreateObject("Orbit");
    auto* orbit = orbitObject->AddComponent<FreeLookCamera>();
    orbit->follow = focus;
    orbit->topRig = {7.0f, 4.0f};
    orbit->middleRig = {3.5f, 8.0f};
    orbit->bottomRig = {1.0f, 6.0f};
    orbit->yAxisValue = 0.65f;
    orbit->xAxisSpeed = 25.0f;
    orbit->fieldOfView = 55.0f;
    auto* managedOrbit = orbitObject->AddComponent<Cameras::ManagedFreeLook>();

    // 3. A clear shot: the north view is best, until the wall hides the target from it.
    SceneObject* shotObject = world.CreateObject("Clear Shot");
    auto* shot = shotObject->AddComponent<ClearShotCamera>();
    shot->lookAt = focus;
    shot->defaultBlend = {BlendStyle::EaseInOut, 0.8f, {}};
    // The priorities rank the views: North, then East, then High. When the target is at (0, 0.6,
    // 4), the line from North crosses the wall's centre plane, z 1.2, at a height of about 0.9,
    // well under its 2.6, so the view is blocked.
    FixedView(world, "North", shotObject->transform(), {0, 2.2f, -9}, {0, 0, 0}, focus)->priority = 3;
    FixedView(world, "East", shotObject->transform(), {10, 4, 2}, {0, 0, 0}, focus)->priority = 2;
    FixedView(world, "High", shotObject->transform(), {0, 12, 10}, {0, 0, 0}, focus)->priority = 1;
    auto* managedShot = shotObject->AddComponent<Cameras::ManagedClearShot>();

    // 4. A blend list touring three overviews of the set, round and round.
    SceneObject* tourObject = world.CreateObject("Tour");
    auto* tour = tourObject->AddComponent<BlendListCamera>();
    tour->loop = true;
    VirtualCamera* west = FixedView(world, "West", tourObject->transform(), {-11, 7, -9}, {0, 0, 0});
    VirtualCamera* east = FixedView(world, "East", tourObject->transform(), {12, 8, 1}, {0, 0, 0});
    VirtualCamera* top = FixedView(world, "Top", tourObject->transform(), {0, 16, -2}, {0, 0, 0.5f});
    const CameraBlendDefinition glide{BlendStyle::EaseInOut, 1.5f, {}};
    // The steps refer to the cameras by pointer, so it does no harm that the clear shot also has a
    // child named "East".
    tour->instructions = {{west, 1.5f, glide}, {east, 1.5f, glide}, {top, 1.5f, glide}};
    auto* managedTour = tourObject->AddComponent<Cameras::ManagedBlendListCamera>();

    // These three lists must have the same length and order: the camera buttons pass the index to
    // Show, and Update uses it to find the label and kind.
    example->cameras = {managedFollow, managedOrbit, managedShot, managedTour};
    example->labels = {"Follow", "Orbit", "Clear shot", "Tour"};
    example->kinds = {"plain camera", "free look", "clear shot", "blend list"};

    // The panel: a status line at the top, four rows of buttons at the bottom.
    SceneObject* canvasObject = world.CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Heights, gaps and fonts follow the screen height, so a height of 1920 doubles them. Widths
    // are worked out from the real width instead.
    const float unit = h / 960.0f;  // laid out for a 540 x 960 screen
    const Rect safe = Screen::safeArea();

    RectTransform* bar = Rectangle(world, "Status", canvasObject->transform());
    bar->SetAnchors({0, 0}, {0, 0});
    bar->SetPivot({0, 0});
    bar->SetSizeDelta({w - 24 * unit, 76 * unit});
    // Anchors and pivot at zero make this the bar's bottom-left corner in pixels. The 88 is the
    // bar's height of 76 plus a margin of 12 below the top of the safe area.
    bar->SetAnchoredPosition({12 * unit, safe.y + safe.height - 88 * unit});
    auto* barImage = bar->sceneObject()->AddComponent<Image>();
    barImage->shape = Image::Shape::RoundedRect;
    barImage->cornerRadius = 16 * unit;
    barImage->color = Color(0.1f, 0.14f, 0.22f, 0.75f);
    barImage->raycastTarget = false;
    RectTransform* statusRect = Rectangle(world, "Text", bar->transform());
    statusRect->Stretch();
    auto* status = statusRect->sceneObject()->AddComponent<Text>();
    status->fontSize = 20 * unit;
    status->bold = true;
    status->alignment = TextAnchor::MiddleCenter;
    status->color = Color::white;
    status->raycastTarget = false;
    example->status = status;

    const float margin = 10 * unit, gap = 8 * unit, buttonHeight = 54 * unit;
    // Four columns share what two margins and three gaps leave. On a 540 x 960 screen that is (540
    // - 20 - 24) / 4 = 124 pixels, so column 1 starts at 10 + 132 = 142 and column 3 ends at 530.
    const float buttonWidth = (w - 2 * margin - 3 * gap) / 4.0f;
    auto cell = [&](int column, int rowFromBottom) {
        return Rect{margin + static_cast<float>(column) * (buttonWidth + gap),
                    safe.y + margin + static_cast<float>(rowFromBottom) * (buttonHeight + gap), buttonWidth,
                    buttonHeight};
    };
    Transform* panel = canvasObject->transform();
    const Color cameraColor(0.2f, 0.45f, 0.85f, 0.92f), styleColor(0.3f, 0.32f, 0.42f, 0.92f),
        shakeColor(0.85f, 0.42f, 0.2f, 0.92f);
    // The index is captured by value, since the click comes long after the loop has ended. The
    // captured component pointer must stay valid for as long as the button can be clicked.
    for (int i = 0; i < 4; ++i)
        AddButton(world, panel, example->labels[static_cast<size_t>(i)], cell(i, 3), unit, cameraColor)
            ->onClick.AddListener([example, i] { example->Show(i); });
    const BlendStyle styles[] = {BlendStyle::Cut,     BlendStyle::EaseInOut, BlendStyle::EaseIn,
                                 BlendStyle::EaseOut, BlendStyle::HardIn,    BlendStyle::HardOut,
                                 BlendStyle::Linear,  BlendStyle::Custom};
    // Runs parallel to the styles array above, so an entry added to one needs its partner in the
    // other at the same place.
    const char* const styleNames[] = {"Cut",    "EaseInOut", "EaseIn", "EaseOut",
                                      "HardIn", "HardOut",   "Linear", "Custom"};
    for (int i = 0; i < 8; ++i) {
        const BlendStyle style = styles[i];
        // Eight styles fill two rows from the top down: style 5 goes to column 1, row 2 - 5 / 4 =
        // 1. Row 0 is left for the speed and shake buttons.
        AddButton(world, panel, styleNames[i], cell(i % 4, 2 - i / 4), unit, styleColor)
            ->onClick.AddListener([example, style] { example->ShowNextWithStyle(style); });
    }
    AddButton(world, panel, "By speed", cell(0, 0), unit, styleColor)->onClick.AddListener([example] {
        example->ShowNextBySpeed();
    });
    AddButton(world, panel, "Bump", cell(1, 0), unit, shakeColor)->onClick.AddListener([example] {
        example->PlayBump();
    });
    AddButton(world, panel, "Rumble", cell(2, 0), unit, shakeColor)->onClick.AddListener([example] {
        example->PlayRumble();
    });
    AddButton(world, panel, "Stop", cell(3, 0), unit, shakeColor)->onClick.AddListener([example] {
        example->StopShakes();
    });
    return true;
}

}  // namespace

}  // namespace DrovaneTools::Examples

// Runs during static initialisation, before any scene is chosen, so the example can be found by
// name without being listed elsewhere. The qualified name reaches the builder although it sits in
// an unnamed namespace.
SY_EXAMPLE_SCENE("CameraExample", "four managed cameras of different kinds, blend styles and shakes",
                 &DrovaneTools::Examples::BuildCameraExample);
