#pragma once

namespace engine {

class RectTransform;

class LayoutRebuilder {
public:
    // Lays out this rectangle and everything below it now, instead of at the frame's UI point
    // (code that reads sizes right after changing contents).
    static void ForceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace engine
