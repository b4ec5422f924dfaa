#pragma once

// Ready-made tweens of UI elements and materials. Each is linked to its target and dies with it.

#include <string>

#include "engine/render/material.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Tween DOAnchorPos(RectTransform* rect, Vector2 endValue, float duration, bool snapping = false);
Tween DOFillAmount(Image* image, float endValue, float duration);
// The group's alpha.
Tween DOFade(CanvasGroup* group, float endValue, float duration);
// The alpha of a graphic's colour.
Tween DOFade(Graphic* graphic, float endValue, float duration);
Tween DOColor(Graphic* graphic, Color endValue, float duration);

// The material's main colour, or a named colour property. A property the material does not have
// starts from its fallback (clear) and is created by the first step.
Tween DOColor(Material* material, Color endValue, float duration);
Tween DOColor(Material* material, Color endValue, const std::string& property, float duration);

}  // namespace engine
