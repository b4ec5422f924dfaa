#pragma once

#include "engine/scene/component.h"
#include "toolkit/touch_input/finger_touch.h"
#include "toolkit/touch_input/swipe_info.h"

namespace DrovaneTools::TouchInput {

// A component that receives the touch manager's down, held, up, tap and swipe while it is enabled.
class BaseTouchInput : public engine::Component {
public:
    virtual void OnDown(const FingerTouch& finger) = 0;
    virtual void OnUp(const FingerTouch& finger) = 0;
    virtual void OnTap(const FingerTouch& finger) = 0;
    virtual void OnHeld(const FingerTouch& finger) = 0;
    virtual void OnSwipe(const SwipeInfo& swipe) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace DrovaneTools::TouchInput
