#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/math/rect.h"
#include "engine/scene/world_local.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_behaviour.h"

namespace DrovaneTools::Menus::Utils {

// Keeps a menu's panel inside the part of the screen that is safe to draw on: the device's safe
// area (clear of notches and rounded corners) minus the banner strip at the bottom. The panel's
// anchors are expected to stretch over its parent. The advertisement controller reports the
// banner's height through AdsHeightChanged.
class SafeArea : public engine::UIBehaviour {
public:
    // Every enabled instance, and the height of the banner shown at the bottom (0: none). Both
    // last for the run.
    static inline engine::WorldLocal<std::vector<SafeArea*>> safeAreas;
    static inline engine::WorldLocal<float> adsHeight{0.0f};
    // Raised after an instance has laid itself out again.
    static inline engine::WorldLocal<engine::Event<>> OnSafeAreaChanged;

    bool destroyed = false;
    bool updateRectThisFrame = false;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::RectTransform> rectTransformParent;
    bool usingAdsHeight = true;  // leave room for the banner

    // Stores the banner height and marks every enabled instance for layout after this frame's updates.
    static void AdsHeightChanged(float _adsHeight);

    // Places the panel over the safe part of its parent.
    void UpdateRect();
    // The safe part of the screen in the coordinates of a parent of this size (origin bottom-left).
    engine::Rect GetScreenSafeAreaRelative(engine::Vector2 size) const;

    void OnRectTransformDimensionsChange() override;

    static void Reflect(engine::TypeBuilder<SafeArea>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void AfterUpdate() override;
    void OnDestroy() override;

private:
    engine::Vector2 laidOutSize_{-1.0f, -1.0f};  // the size UpdateRect gave the panel last
};

}  // namespace DrovaneTools::Menus::Utils
