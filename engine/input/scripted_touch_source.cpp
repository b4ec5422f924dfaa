/*
 * Queues scripted touch events in per-frame batches, of which only the last can still be open for
 * more.
 */
#include "engine/input/scripted_touch_source.h"

namespace engine {

void ScriptedTouchSource::Push(const TouchEvent& event) {
    if (frames_.empty() || frames_.back().closed) frames_.emplace_back();
    frames_.back().events.push_back(event);
}

void ScriptedTouchSource::EndFrame() {
    if (frames_.empty() || frames_.back().closed)
        frames_.push_back(Batch{{}, true});  // an empty frame keeps the script's timing
    else
        frames_.back().closed = true;
}

void ScriptedTouchSource::Poll(std::vector<TouchEvent>& out) {
    if (frames_.empty()) return;
    for (const TouchEvent& e : frames_.front().events)
        out.push_back(e);
    // A batch still open is removed too, so the next Push starts a new one.
    frames_.pop_front();
}

}  // namespace engine
