/*
 * Supplies the two steps shared by layout groups: collecting the children to arrange, and placing
 * each one by its top-left corner whatever its pivot.
 */
#include "engine/ui/layout_group.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"

namespace engine {

std::vector<RectTransform*> LayoutGroup::Children(const RectTransform& self) {
    std::vector<RectTransform*> out;
    for (Transform* child : self.transform()->children()) {
        SceneObject* o = child->sceneObject();
        if (!o->activeInHierarchy()) continue;
        RectTransform* rt = o->GetComponent<RectTransform>();
        if (rt && !LayoutElement::Ignored(*rt)) out.push_back(rt);
    }
    return out;
}

// y grows downwards here but upwards in the rectangle, hence the negation. With pivot (0.5, 0.5),
// x 10, y 20 and size 100 x 40, the anchored position is (60, -40).
void LayoutGroup::Place(RectTransform& child, float x, float y, float width, float height) {
    const Vector2 pivot = child.pivot();
    // Both anchors meet in one point, so the size delta below is the full size, independent of the
    // parent's.
    child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    child.SetSizeDelta({width, height});
    child.SetAnchoredPosition({x + pivot.x * width, -y - (1.0f - pivot.y) * height});
}

}  // namespace engine
