/*
 * Toggles the panel when F1 goes down or a three-finger tap ends. Each frame the touches feed a
 * small gesture state, which is judged and reset only once no finger is down. A gesture that is
 * spoiled on the way stays spoiled until that reset.
 */
#include "toolkit/tessel/tessel_opener.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "toolkit/tessel/tessel_gui.h"

namespace DrovaneTools::Tessel {

void TesselOpener::Update() {
    // Runs before the gui check so that the gesture state follows the touches even while no panel
    // is set.
    const bool tapped = ThreeFingerTap();
    if (!gui) return;
    if (engine::Input::GetKeyDown(engine::Key::F1) || tapped) gui->Toggle();
}

bool TesselOpener::ThreeFingerTap() {
    if (!fingers_.empty()) since_ += engine::Time::unscaledDeltaTime();
    int down = 0;
    for (const engine::Touch& t : engine::Input::touches()) {
        if (t.IsDown()) ++down;
        if (t.phase == engine::TouchPhase::Began) {
            if (fingers_.empty()) since_ = 0.0f;
            fingers_.push_back({t.fingerId, t.position});
        }
        auto known = std::find_if(fingers_.begin(), fingers_.end(),
                                  [&](const Finger& f) { return f.id == t.fingerId; });
        if (known != fingers_.end() && (t.position - known->start).magnitude() > tapSlop) spoiled_ = true;
    }
    // Lifted fingers stay listed, so the size counts the whole gesture; asking for three down as
    // well rejects three taps made one after another.
    if (down == 3 && fingers_.size() == 3) candidate_ = true;
    // A fourth finger, a slow gesture or a finger that was already down make it no tap.
    if (fingers_.size() > 3 || since_ > tapSeconds || down > static_cast<int>(fingers_.size()))
        spoiled_ = true;
    if (down > 0) return false;
    // Every finger is up: the gesture is over either way.
    const bool tap = candidate_ && !spoiled_;
    fingers_.clear();
    candidate_ = spoiled_ = false;
    since_ = 0.0f;
    return tap;
}

void TesselOpener::Reflect(engine::TypeBuilder<TesselOpener>& t) {
    t.Field("gui", &TesselOpener::gui)
        .Field("tapSeconds", &TesselOpener::tapSeconds)
        .Field("tapSlop", &TesselOpener::tapSlop);
}

SY_REGISTER_TYPE(TesselOpener);

}  // namespace DrovaneTools::Tessel
