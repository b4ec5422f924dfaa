#pragma once

#include "engine/core/event.h"

namespace engine {

// The listener list of a widget's event (a click, a new value), spelled the way scene-wired
// events are, so code reads the same for both.
template <class... Args>
class UiEvent {
public:
    void AddListener(Delegate<Args...> listener) { event_.Add(std::move(listener)); }
    bool RemoveListener(const Delegate<Args...>& listener) { return event_.Remove(listener); }
    void RemoveAllListeners() { event_.Clear(); }
    size_t RuntimeListenerCount() const { return event_.Count(); }
    void Invoke(Args... args) { event_.Invoke(args...); }

private:
    Event<Args...> event_;
};

}  // namespace engine
