#pragma once

#include <atomic>
#include <cstdint>

#include "engine/data/reflection.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine {

// The layout rectangle of a UI object, kept beside its Transform. Anchors are fractions of the
// parent's rectangle, the pivot a fraction of this one; sizeDelta is the size beyond the anchors'
// span and anchoredPosition the pivot's offset from the anchors' reference point. The Transform's
// local position follows these (and a move of the Transform itself moves anchoredPosition), so
// transform()->position() is always in screen pixels under an overlay canvas.
class RectTransform final : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    Vector2 offsetMin() const;  // lower-left corner relative to the lower-left anchor
    Vector2 offsetMax() const;  // upper-right corner relative to the upper-right anchor

    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors both ends to one parent edge and places the rectangle `inset` from it.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Anchors stretched over the whole parent with zero offsets.
    void Stretch();

    // In local units, relative to the pivot.
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // Corners in world space (screen pixels under an overlay canvas): bottom-left, top-left,
    // top-right, bottom-right.
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    // The axis-aligned bounds of the world corners.
    Rect WorldRect() const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // The parent's rectangle (zero when the parent has none).
    Rect ParentRect() const;
    RectTransform* parentRect() const;

    // Writes the Transform's local position from the rectangle; the layout pass calls it.
    void Apply();

    static void Reflect(TypeBuilder<RectTransform>& t);

    RectTransform();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class UiSystem;
    friend class Canvas;
    void SyncFromTransform() const;
    Vector2 AnchorReference() const;
    // Something this rectangle's layout depends on changed: it is laid out again at the next UI
    // point, and so are the layout groups above it that place it.
    void MarkLayoutDirty();
    // The rectangles of every RectTransform may have changed size or pivot.
    static void RectsChanged() { rectEpoch_.fetch_add(1, std::memory_order_relaxed); }
    // Runs a setter's change; the layout follows only when a value actually changed.
    template <class F>
    void Change(F&& change);

    // Rectangles are kept until any anchor, size, pivot or parent changes anywhere, so a deep
    // rectangle does not climb to the root on every call.
    static inline std::atomic<uint64_t> rectEpoch_{1};
    mutable Rect parentRect_;
    mutable uint64_t parentRectEpoch_ = 0;
    mutable uint64_t parentRectParentEpoch_ = 0;

    bool needsLayout_ = true;        // this rectangle is laid out at the next UI point
    bool childNeedsLayout_ = false;  // something below it is
    bool arranging_ = false;         // being laid out now: its own changes need no new pass
    bool watched_ = false;           // in the UI's list of rectangles with layout inputs in fields
    uint64_t layoutInputs_ = 0;      // those inputs when last looked at
    Rect childrenLaidOutIn_{0.0f, 0.0f, -1.0f, -1.0f};  // this rectangle when its children were

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    mutable Vector2 anchoredPosition_{0.0f, 0.0f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 pivot_{0.5f, 0.5f};

    mutable Vector2 appliedLocal_{0.0f, 0.0f};  // the local x, y written last
    mutable bool applied_ = false;
    Vector2 lastSize_{-1.0f, -1.0f};  // for dimension-change notices
};

inline void ReflectEnum(EnumBuilder<RectTransform::Axis>& e) {
    e.Value("Horizontal", RectTransform::Axis::Horizontal).Value("Vertical", RectTransform::Axis::Vertical);
}

}  // namespace engine
