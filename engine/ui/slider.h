#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class RectTransform;

// A value between minValue and maxValue picked by pressing or dragging along the slider. The fill
// rectangle stretches from the start to the value and the handle sits at it; both are placed by
// their anchors inside their parents (the fill area and the handle slide area).
class Slider final : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float value);  // clamped (and rounded for whole numbers); raises onValueChanged on change
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

    static void Reflect(TypeBuilder<Slider>& t);

    friend void ReflectEnum(EnumBuilder<Direction>& e) {
        e.Value("LeftToRight", Direction::LeftToRight)
            .Value("RightToLeft", Direction::RightToLeft)
            .Value("BottomToTop", Direction::BottomToTop)
            .Value("TopToBottom", Direction::TopToBottom);
    }

protected:
    void OnEnable() override;
    void Start() override { UpdateVisuals(); }  // fields set after enabling (from code) show too

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void DragTo(Vector2 screenPoint);
    int axis() const {
        return direction == Direction::BottomToTop || direction == Direction::TopToBottom ? 1 : 0;
    }
    bool reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }

    float value_ = 0.0f;
};

}  // namespace engine
