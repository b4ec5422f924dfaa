#pragma once

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace DrovaneTools::Menus {

// The content root of a menu: what transitions move (its rectangle), scale (its transform) and
// fade (its group).
class Body : public engine::Component {
public:
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    engine::RectTransform* RectTransform() const { return rectTransform.Get(); }
    engine::CanvasGroup* CanvasGroup() const { return canvasGroup.Get(); }

    static void Reflect(engine::TypeBuilder<Body>& t) {
        t.Field("rectTransform", &Body::rectTransform).Field("canvasGroup", &Body::canvasGroup);
    }
};

}  // namespace DrovaneTools::Menus
