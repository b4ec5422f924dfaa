// The parts of the menu framework that touch the UI: the blocker's canvas, the menu's canvas and
// its override group.
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "toolkit/menu_manager/body.h"
#include "toolkit/menu_manager/menu.h"
#include "toolkit/menu_manager/menu_manager.h"

namespace DrovaneTools::Menus {

namespace {
// The engine's flags for the extra texture-coordinate channels a menu's shaders may read (three).
constexpr int kAdditionalTexCoordChannels = 7;
// Above every menu.
constexpr int kBlockerSortingOrder = 999999;
}  // namespace

void MenuManager::CreateBlocker() {
    engine::SceneObject* object = world().CreateObject("Blocker", transform());
    object->SetActive(false);  // its components come alive at the first Block
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kBlockerSortingOrder;
    canvas->overrideSorting = true;
    auto* rect = object->GetComponent<engine::RectTransform>();
    if (!rect) rect = object->AddComponent<engine::RectTransform>();
    rect->Stretch();
    // Fully transparent, but a raycast target: it catches every touch.
    auto* image = object->AddComponent<engine::Image>();
    image->color = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    image->raycastTarget = true;
    blocker = object;
}

void Menu::PrepareCanvas() {
    if (auto* canvas = GetComponent<engine::Canvas>())
        canvas->additionalShaderChannels = kAdditionalTexCoordChannels;
}

void Menu::ApplyInvisibleMode() {
    if (engine::CanvasGroup* group = basics.OverrideCanvasGroup.Get())
        group->alpha = invisibleMode ? 0.0f : 1.0f;
}

void Menu::ResetAnchoredPosition() {
    if (auto* rect = GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition(engine::Vector2(0.0f, 0.0f));
}

}  // namespace DrovaneTools::Menus
