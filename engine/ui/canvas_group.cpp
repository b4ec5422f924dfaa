/*
 * Combines nested groups into one state: Effective collects the chain from an object up to its
 * root, and Apply folds in one object's enabled groups at a time.
 */
#include "engine/ui/canvas_group.h"

#include <vector>

#include "engine/scene/scene_object.h"

namespace engine {

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Attr("range", {0, 1})
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}
SY_REGISTER_TYPE(CanvasGroup);

void CanvasGroup::Apply(const SceneObject& object, State& s) {
    object.ForEachComponent<CanvasGroup>([&](const CanvasGroup* g) {
        if (!g->IsActiveAndEnabled()) return;
        // Drops the inherited state before this group's own values go in: 0.5 above and 0.8 here
        // give 0.8, not 0.4.
        if (g->ignoreParentGroups) s = State{};
        s.alpha *= g->alpha;
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    });
}

CanvasGroup::State CanvasGroup::Effective(const SceneObject& object) {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = &object; o;
         o = o->transform()->parent() ? o->transform()->parent()->sceneObject() : nullptr)
        chain.push_back(o);
    State s;
    // Runs from the root down, so a group that ignores its parents wipes only what lies above it.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        Apply(**it, s);
    return s;
}

}  // namespace engine
