/*
 * Forwards to the UI system's subtree layout and keeps no state.
 */
#include "engine/ui/layout_rebuilder.h"

#include "engine/ui/ui_system.h"

namespace engine {

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    UiSystem::LayoutSubtree(root);
}

}  // namespace engine
