#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/core/event.h"

namespace DrovaneTools {

class BaseEventBusAction {
public:
    virtual ~BaseEventBusAction() = default;
};

// A process-wide registry of typed events. Declare an event as its own class and reach its one
// shared instance by type; publishers and subscribers never meet:
//   class OnLevelFinished : public EventBus::EventBusAction<int> {};
//   EventBus::Get<OnLevelFinished>().AddListener({this, &Sequencer::LoadNext});
//   EventBus::Get<OnLevelFinished>().Invoke(3);
class EventBus {
public:
    EventBus() = delete;

    template <class... Args>
    class EventBusAction : public BaseEventBusAction {
    public:
        using Handler = engine::Delegate<Args...>;
        // The same handler may be added several times and then runs that many times.
        void AddListener(Handler handler) { callback.Add(std::move(handler)); }
        // Removes the last occurrence of an equal handler.
        void RemoveListener(const Handler& handler) { callback.Remove(handler); }
        void RemoveAllListener() { callback.Clear(); }
        // A handler that throws stops the ones after it; the exception reaches the caller.
        void Invoke(Args... args) { callback.Invoke(args...); }

        engine::Event<Args...> callback;
    };

    class EventBusHub {
    public:
        template <class EventBusActionType>
        EventBusActionType& Get() {
            static_assert(std::is_base_of_v<BaseEventBusAction, EventBusActionType>);
            auto& slot = eventBusActions[std::type_index(typeid(EventBusActionType))];
            if (!slot) slot = std::make_unique<EventBusActionType>();
            return static_cast<EventBusActionType&>(*slot);
        }
        std::unordered_map<std::type_index, std::unique_ptr<BaseEventBusAction>> eventBusActions;
    };

    template <class EventBusActionType>
    static EventBusActionType& Get() {
        return eventBusHub().Get<EventBusActionType>();
    }
    static EventBusHub& eventBusHub();
};

}  // namespace DrovaneTools
