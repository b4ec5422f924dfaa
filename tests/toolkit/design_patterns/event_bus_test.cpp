/*
 * Exercises a bus that keeps one shared event object per event class, where a listener is an
 * object paired with a member function. These event objects outlive a single test, so each test
 * removes its listeners before its local counter goes away.
 */
#include <gtest/gtest.h>

#include "toolkit/core/design_patterns/event_bus.h"

namespace {

using DrovaneTools::EventBus;

class LevelDone : public EventBus::EventBusAction<int> {};
class Ping : public EventBus::EventBusAction<> {};

struct Counter {
    int calls = 0;
    int last = 0;
    void OnDone(int v) {
        ++calls;
        last = v;
    }
    void OnPing() { ++calls; }
};

TEST(EventBus, OneSharedInstancePerEventClass) {
    Counter c;
    EventBus::Get<LevelDone>().AddListener({&c, &Counter::OnDone});
    EXPECT_EQ(&EventBus::Get<LevelDone>(), &EventBus::Get<LevelDone>());
    EventBus::Get<LevelDone>().Invoke(4);
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(c.last, 4);
    EventBus::Get<LevelDone>().RemoveAllListener();
    EventBus::Get<LevelDone>().Invoke(5);
    EXPECT_EQ(c.calls, 1);
}

TEST(EventBus, AHandlerAddedTwiceRunsTwiceAndOneRemovalLeavesOne) {
    Counter c;
    auto& ping = EventBus::Get<Ping>();
    ping.Invoke();  // no listeners: nothing happens
    ping.AddListener({&c, &Counter::OnPing});
    ping.AddListener({&c, &Counter::OnPing});
    ping.Invoke();
    EXPECT_EQ(c.calls, 2);
    // Takes off one of the two equal registrations, so the next Invoke adds one call: 2 becomes 3.
    ping.RemoveListener({&c, &Counter::OnPing});
    ping.Invoke();
    EXPECT_EQ(c.calls, 3);
    ping.RemoveAllListener();
}

}  // namespace
