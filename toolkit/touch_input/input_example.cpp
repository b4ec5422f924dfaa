/*
 * Turns gesture events into visible feedback: a finger's down instantiates a panel stored under
 * its id, held frames rewrite that panel's texts, and the release destroys it. Every step looks
 * the panel up again through PanelOf, so one that is gone is skipped. Taps and swipes do not touch
 * the panels; they go to a restartable marker routine and to the log.
 */
#include "toolkit/touch_input/input_example.h"

#include <cstdio>
#include <string>

#include "engine/core/float_text.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"

namespace DrovaneTools::TouchInput {

SY_REGISTER_TYPE(InputExample);

namespace {

std::string TwoDecimals(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(v));
    return buffer;
}

// The shortest text that reads back as the same float ("90", "600.5").
std::string Shortest(float v) {
    return engine::ShortestFloatText(v);
}

}  // namespace

engine::SceneObject* InputExample::PanelOf(int fingerId) const {
    auto it = panels_.find(fingerId);
    return it == panels_.end() ? nullptr : it->second.Get();
}

void InputExample::Write(const FingerTouch& finger) {
    engine::SceneObject* panel = PanelOf(finger.id);
    if (!panel) return;
    // The order must match that of the child texts. A finger dragged from (100, 100) to (130, 140)
    // and held for 0.256 s fills the last two with 50.00 and 0.26.
    const std::string values[4] = {std::to_string(finger.id), finger.isOverUI ? "True" : "False",
                                   TwoDecimals(finger.diff().magnitude()), TwoDecimals(finger.holdDuration)};
    size_t i = 0;
    for (engine::Text* text : panel->GetComponentsInChildren<engine::Text>(true)) {
        if (text->sceneObject() == panel) continue;  // the panel's own, if any, is not one of its children
        if (i == 4) break;
        text->SetText(values[i++]);
    }
}

void InputExample::OnDown(const FingerTouch& finger) {
    engine::ObjectTemplate* tmpl = panelTemplate.Get();
    if (!tmpl) {
        engine::Log::Warning("InputExample: no panelTemplate set", this);
        return;
    }
    // A second down for the same id would otherwise overwrite the map entry and leave the old
    // panel in the scene with nothing to destroy it.
    if (engine::SceneObject* old = PanelOf(finger.id)) world().Destroy(old);
    panels_[finger.id] = tmpl->Instantiate(panelContainer.Get());
    Write(finger);
}

void InputExample::OnHeld(const FingerTouch& finger) {
    Write(finger);
}

void InputExample::OnUp(const FingerTouch& finger) {
    if (engine::SceneObject* panel = PanelOf(finger.id)) world().Destroy(panel);
    panels_.erase(finger.id);
}

void InputExample::OnTap(const FingerTouch&) {
    if (!tapMarker) return;
    // Ends the earlier flash so that its pending hide cannot cut this one short: with 0.1 s, a tap
    // 0.06 s after another would go dark after 0.04 s.
    StopRoutine(tapRoutine_);
    tapRoutine_ = StartRoutine(FlashTapMarker());
}

engine::Routine InputExample::FlashTapMarker() {
    tapMarker->SetActive(true);
    co_await engine::Wait::Seconds(tapMarkerDuration);
    // Fetched again because the marker may have been destroyed during the wait.
    if (engine::SceneObject* marker = tapMarker.Get()) marker->SetActive(false);
}

void InputExample::OnSwipe(const SwipeInfo& swipe) {
    engine::Log::Message(std::string("Swipe Detected! Direction : ") + ToString(swipe.direction) +
                         ", Angle : " + Shortest(swipe.angle) + ", Length : " + Shortest(swipe.length));
}

}  // namespace DrovaneTools::TouchInput
