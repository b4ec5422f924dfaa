/*
 * Answers two questions for layouts: whether a rectangle takes part, and what size it would like.
 * Both look at the components on the rectangle's own object and count only active, enabled ones.
 */
#include "engine/ui/layout_element.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

void LayoutElement::Reflect(TypeBuilder<LayoutElement>& t) {
    t.Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight);
}
SY_REGISTER_TYPE(LayoutElement);

bool LayoutElement::Ignored(const RectTransform& rt) {
    // One enabled element with the flag set is enough, even if others on the object leave it
    // clear.
    for (const LayoutElement* e : rt.sceneObject()->GetComponents<LayoutElement>())
        if (e->IsActiveAndEnabled() && e->ignoreLayout) return true;
    return false;
}

Vector2 LayoutElement::PreferredSize(const RectTransform& rt, float width) {
    Vector2 size = rt.size();
    const SceneObject& o = *rt.sceneObject();
    bool found = false;
    // The first enabled group decides, and a text is asked only when there is none.
    for (const LayoutGroup* g : o.GetComponents<LayoutGroup>())
        if (g->IsActiveAndEnabled()) {
            size = g->PreferredSize(rt);
            found = true;
            break;
        }
    if (!found)
        for (const Text* t : o.GetComponents<Text>())
            if (t->IsActiveAndEnabled()) {
                size = t->PreferredSize(width);
                break;
            }
    // Elements override each axis separately, and a later one wins over an earlier one. A text of
    // 80 x 20 with preferredWidth 120 and preferredHeight -1 gives 120 x 20; zero counts as set.
    for (const LayoutElement* e : o.GetComponents<LayoutElement>()) {
        if (!e->IsActiveAndEnabled()) continue;
        if (e->preferredWidth >= 0.0f) size.x = e->preferredWidth;
        if (e->preferredHeight >= 0.0f) size.y = e->preferredHeight;
    }
    return size;
}

}  // namespace engine
