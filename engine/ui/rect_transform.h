#pragma once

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

protected:
    void OnCreate() override;

private:
    friend class UiSystem;
    friend class Canvas;
    void SyncFromTransform() const;
    Vector2 AnchorReference() const;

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
