/*
 * Builds and drives a scene that steps through a level sequence, starting from a hub, with a
 * progress bar and Previous and Next buttons. The builder checks the sequence and its scenes, then
 * creates the level manager, the panel and the LevelExample that joins them. Every load goes
 * through LoadAt, whether it comes from Start, a button or a level's finish event. LoadAt sets a
 * loading flag that holds back further requests until the manager's last callback clears it, and
 * the callbacks keep the labels and the bar up to date.
 */
#include "examples/level_manager/level_example.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/scene_loader.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "examples/example_scene.h"
#include "examples/example_ui.h"
#include "examples/level_manager/level_example_scene_level.h"
#include "examples/level_manager/level_example_template_level.h"
#include "toolkit/level_manager/scene_level_data.h"

namespace DrovaneTools::Examples {

using namespace engine;

// Both kinds of level report to the same handler. OnDestroy must remove the same pairs of object
// and method that are added here.
void LevelExample::OnCreate() {
    EventBus::Get<LevelExampleSceneLevel::OnFinish>().AddListener({this, &LevelExample::LevelFinished});
    EventBus::Get<LevelExampleTemplateLevel::OnFinish>().AddListener({this, &LevelExample::LevelFinished});
}

void LevelExample::OnDestroy() {
    // The bus outlives every scene: a listener left behind would be called on a dead example.
    EventBus::Get<LevelExampleSceneLevel::OnFinish>().RemoveListener({this, &LevelExample::LevelFinished});
    EventBus::Get<LevelExampleTemplateLevel::OnFinish>().RemoveListener({this, &LevelExample::LevelFinished});
}

void LevelExample::Start() {
    // Index -1 stands for the hub; the levels themselves count from 0.
    LoadAt(-1);
}

// An active level is only asked to finish here, and the move to the next one is left to
// LevelFinished. With neither kind active, as in the hub, it loads directly: -1 leads to level 0.
void LevelExample::Next() {
    if (loading_ || !manager) return;
    if (auto* scene = manager->GetActiveLevel<LevelExampleSceneLevel>())
        scene->Finish();
    else if (auto* templ = manager->GetActiveLevel<LevelExampleTemplateLevel>())
        templ->Finish();
    else
        LoadAt(index_ + 1);
}

void LevelExample::Previous() {
    // From level 0 this goes back to the hub at -1, and from the hub it goes no further.
    if (loading_ || index_ < 0) return;
    LoadAt(index_ - 1);
}

void LevelExample::LevelFinished() {
    // A finish event that arrives during a load is dropped, so it cannot start a second load on
    // top of the first.
    if (!loading_) LoadAt(index_ + 1);
}

// Without a manager it returns before touching the index or the flag; otherwise the flag would
// stay set with no callback to clear it.
void LevelExample::LoadAt(int index) {
    if (!manager) return;
    index_ = index;
    loading_ = true;
    // The callbacks hold a Ref instead of `this` and test it each time, because the example may be
    // destroyed before the load ends.
    Ref<LevelExample> self(this);
    manager->LoadLevel(
        index,
        [self, index] {
            LevelExample* e = self.Get();
            if (!e) return;
            // Labels count from 1, so index 2 reads "Level 3".
            if (e->levelLabel) e->levelLabel->SetText(index < 0 ? "Hub" : "Level " + std::to_string(index + 1));
            e->ShowProgress(0.0f);
        },
        [self](float progress) {
            if (LevelExample* e = self.Get()) e->ShowProgress(progress);
        },
        [self] {
            LevelExample* e = self.Get();
            if (!e) return;
            // Cleared before the label and data are looked at, so the buttons work again even if
            // either is absent.
            e->loading_ = false;
            if (e->progressBar) e->progressBar->SetActive(false);
            Levels::LevelData* data = e->manager ? e->manager->ActiveLevelData.Get() : nullptr;
            if (e->statusLabel && data)
                e->statusLabel->SetText("plays " + data->Id() + "  |  " +
                                        std::to_string(e->manager->LoadedLevelDataCount()) + " loads");
        },
        true);
}

// Sets the fill's width as a share of the full bar and keeps its height: 0.25 of a bar 460 wide
// gives 115, with the text "loading 25%". Each widget is optional.
void LevelExample::ShowProgress(float progress) {
    if (progressBar) progressBar->SetActive(true);
    if (progressFill)
        progressFill->SetSizeDelta({progressWidth * std::clamp(progress, 0.0f, 1.0f), progressFill->sizeDelta().y});
    if (statusLabel) statusLabel->SetText("loading " + std::to_string(static_cast<int>(std::lround(progress * 100))) + "%");
}

namespace {

// A panel that takes no touches (a transparent colour: a bare rectangle).
RectTransform* Rectangle(World& world, const char* name, Transform* parent, Rect at, Color color) {
    RectTransform* rt = Examples::PlaceRect(world, name, parent, at);
    // The corner radius is half the height, at most 14: a bar 26 high gets 13 and a title 64 high
    // gets 14. A colour with zero alpha adds no image at all.
    if (color.a > 0) Examples::AddPanel(*rt, color, std::min(at.height * 0.5f, 14.0f))->raycastTarget = false;
    return rt;
}

Text* Label(World& world, Transform* parent, float size, const std::string& text) {
    return Examples::AddLabel(world, "Text", parent, text, size);
}

Button* AddButton(World& world, Transform* parent, const char* name, Rect at, float unit) {
    return Examples::AddButton(world, parent, name, at,
                               {.color = Color(0.2f, 0.45f, 0.85f, 0.92f),
                                .cornerRadius = std::min(at.height * 0.5f, 14.0f),
                                .fontSize = 24 * unit,
                                .labelName = "Text"});
}

// Both failure checks come before the first object is created, so a false result leaves no partly
// built scene behind.
bool BuildLevelExample(World& world) {
    auto* sequence = Assets::Load<Levels::LevelSequence>("LevelExample/Sequence");
    if (!sequence) {
        Log::Error("LevelExample: data/LevelExample/Sequence.json is missing or broken");
        return false;
    }
    // The scene levels' files are read now, so a missing or malformed one stops the program at once.
    const StepwiseSceneSource check = AssetStepwiseSceneSource();
    for (Levels::SceneLevelData* level : sequence->GetSceneLevelsData())
        if (!check(world, level->m_sceneReference.sceneName)) {
            Log::Error("LevelExample: the scene of level '" + level->Id() + "' cannot be read");
            return false;
        }

    World::ConstructionScope scope(world);
    SceneObject* sun = world.CreateObject("Sun");
    sun->transform()->SetEulerAngles({55.0f, -35.0f, 0.0f});
    sun->AddComponent<Light>();
    SceneObject* cam = world.CreateObject("Main Camera");
    cam->transform()->SetPosition({0, 11, -13});
    cam->transform()->LookAt({0, 0, 0.5f});
    cam->AddComponent<Camera>()->backgroundColor = Color(0.55f, 0.72f, 0.9f);

    SceneObject* levels = world.CreateObject("Levels");
    auto* manager = levels->AddComponent<Levels::LevelManager>();
    manager->m_levelSequence = sequence;

    SceneObject* canvasObject = world.CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float unit = h / 960.0f;  // laid out for a 540 x 960 screen
    const Rect safe = Screen::safeArea();
    Transform* panel = canvasObject->transform();
    // Heights are measured from the bottom, so this is the upper edge of the safe area; the title
    // and status line hang down from it.
    const float top = safe.y + safe.height;

    auto* example = canvasObject->AddComponent<LevelExample>();
    // Must be set before Start runs, because LoadAt does nothing without a manager and the hub
    // would not load.
    example->manager = manager;
    RectTransform* title = Rectangle(world, "Level", panel, {w * 0.5f - 110 * unit, top - 84 * unit, 220 * unit, 64 * unit},
                                     Color(0.1f, 0.14f, 0.22f, 0.8f));
    example->levelLabel = Label(world, title->transform(), 34 * unit, "");
    RectTransform* status = Rectangle(world, "Status", panel, {12 * unit, top - 128 * unit, w - 24 * unit, 36 * unit},
                                      Color(0, 0, 0, 0));
    example->statusLabel = Label(world, status->transform(), 19 * unit, "");

    const float barWidth = w - 80 * unit;
    RectTransform* bar = Rectangle(world, "Progress", panel, {40 * unit, safe.y + 110 * unit, barWidth, 26 * unit},
                                   Color(0.1f, 0.14f, 0.22f, 0.8f));
    // Starts with no width; ShowProgress widens it up to progressWidth, which equals the bar's own
    // width, so a progress of 1 fills the bar exactly.
    RectTransform* fill = Rectangle(world, "Fill", bar->transform(), {0, 0, 0, 26 * unit}, Color(0.35f, 0.85f, 0.45f, 1.0f));
    example->progressBar = bar->sceneObject();
    example->progressFill = fill;
    example->progressWidth = barWidth;

    // Three gutters of 16 units surround the two buttons. At 540 x 960 each is (540 - 48) / 2 =
    // 246 wide, so Next starts at 278 and ends at 524, 16 short of the edge.
    const float buttonWidth = (w - 3 * 16 * unit) * 0.5f, buttonHeight = 64 * unit;
    AddButton(world, panel, "Previous", {16 * unit, safe.y + 24 * unit, buttonWidth, buttonHeight}, unit)
        ->onClick.AddListener([example] { example->Previous(); });
    AddButton(world, panel, "Next", {32 * unit + buttonWidth, safe.y + 24 * unit, buttonWidth, buttonHeight}, unit)
        ->onClick.AddListener([example] { example->Next(); });
    return true;
}

}  // namespace

}  // namespace DrovaneTools::Examples

// Registers the builder during static initialisation, under a name no other example may use.
SY_EXAMPLE_SCENE("LevelExample", "a looping level sequence with a hub, loaded with a progress bar",
                 &DrovaneTools::Examples::BuildLevelExample);
