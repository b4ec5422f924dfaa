/*
 * Fits a panel into the safe part of the screen by setting its offsets inside its parent. Enabled
 * instances register in a shared list, through which a new banner height reaches them. Banner
 * changes, enabling and size changes only raise a flag; AfterUpdate does the layout, so several
 * requests in one frame cost one pass. UpdateRect asks GetScreenSafeAreaRelative for the target
 * area and remembers the resulting size, which lets the panel tell its own layout from an outside
 * change.
 */
#include "toolkit/menu_manager/utils/safe_area.h"

#include <algorithm>

#include "engine/platform/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace DrovaneTools::Menus::Utils {
void SafeArea::Reflect(engine::TypeBuilder<SafeArea>& t) {
    t.Field("rectTransform", &SafeArea::rectTransform)
        .Field("rectTransformParent", &SafeArea::rectTransformParent)
        .Field("usingAdsHeight", &SafeArea::usingAdsHeight);
}
SY_REGISTER_TYPE(SafeArea);

void SafeArea::AdsHeightChanged(float _adsHeight) {
    adsHeight = _adsHeight;
    for (SafeArea* s : safeAreas)
        s->updateRectThisFrame = true;
}

void SafeArea::OnEnable() {
    // The search keeps an instance from being listed twice.
    if (std::find(safeAreas.begin(), safeAreas.end(), this) == safeAreas.end()) safeAreas.push_back(this);
    updateRectThisFrame = true;
}

void SafeArea::OnDisable() {
    std::erase(safeAreas, this);
}

void SafeArea::OnDestroy() {
    destroyed = true;
    // Erasing is harmless if OnDisable has already removed the entry; the list holds raw pointers,
    // so none may outlive its object.
    std::erase(safeAreas, this);
}

void SafeArea::OnRectTransformDimensionsChange() {
    // The panel's own new size from the last layout is no reason to lay it out again.
    const engine::RectTransform* rt = rectTransform.Get();
    if (rt && rt->size() == laidOutSize_) return;
    updateRectThisFrame = true;
}

void SafeArea::AfterUpdate() {
    if (!updateRectThisFrame) return;
    // Cleared before the layout, so that a request raised by UpdateRect or by a listener survives
    // for the next pass.
    updateRectThisFrame = false;
    UpdateRect();
    OnSafeAreaChanged.Invoke();
}

void SafeArea::UpdateRect() {
    if (destroyed) return;
    // Looked up on first use, and again if either reference has been lost.
    if (!rectTransform || !rectTransformParent) {
        rectTransform = GetComponent<engine::RectTransform>();
        rectTransformParent = rectTransform ? rectTransform->parentRect() : nullptr;
    }
    engine::RectTransform* rt = rectTransform.Get();
    engine::RectTransform* parent = rectTransformParent.Get();
    if (!rt || !parent) return;
    const engine::Vector2 p = parent->size();
    const engine::Rect r = GetScreenSafeAreaRelative(p);
    // Both corners from the anchors, so the panel covers r whatever its pivot.
    rt->SetOffsetMin(r.position());
    // The upper offset is measured from the parent's top right corner: in a parent 1000 high, an
    // area starting at 125 and 825 high gives 125 + 825 - 1000 = -50.
    rt->SetOffsetMax(r.position() + r.size() - p);
    laidOutSize_ = rt->size();
}

engine::Rect SafeArea::GetScreenSafeAreaRelative(engine::Vector2 size) const {
    engine::Rect s = engine::Screen::safeArea();
    if (usingAdsHeight) {
        // Height shrinks by as much as y rises, so the top edge stays where it was and only the
        // bottom makes room.
        s.height -= adsHeight;
        s.y += adsHeight;
    }
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // Without a usable screen size the whole parent counts as safe, which also avoids dividing by
    // zero.
    if (w <= 0.0f || h <= 0.0f) return {0.0f, 0.0f, size.x, size.y};
    // Scales screen pixels to parent units. On a screen 2000 high with a safe area at y 100,
    // height 1800 and a banner of 150, the area is y 250, height 1650; a parent 1000 high gets y
    // 125, height 825.
    return {size.x * s.x / w, size.y * s.y / h, size.x * s.width / w, size.y * s.height / h};
}

}  // namespace DrovaneTools::Menus::Utils
