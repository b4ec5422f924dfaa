#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/data/scene_event.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Listeners share one log, so calls on different objects appear in their true order: object a
// called with 1 adds "a1".
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnValue(int v) { log->push_back(name + std::to_string(v)); }
    void Other(int v) { log->push_back(name + "other" + std::to_string(v)); }
};

TEST(Delegate, EqualWhenBindingTheSameObjectAndMethod) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    EXPECT_EQ(Delegate<int>(&a, &Listener::OnValue), Delegate<int>(&a, &Listener::OnValue));
    EXPECT_FALSE(Delegate<int>(&a, &Listener::OnValue) == Delegate<int>(&b, &Listener::OnValue));
    EXPECT_FALSE(Delegate<int>(&a, &Listener::OnValue) == Delegate<int>(&a, &Listener::Other));
    auto lambda = [](int) {};
    Delegate<int> l1(lambda), l2(lambda);
    // A copy keeps the identity of its source, while wrapping the same lambda twice makes two. A
    // lambda handler can therefore be removed only through a delegate that was kept.
    Delegate<int> copy = l1;
    EXPECT_EQ(l1, copy);
    EXPECT_FALSE(l1 == l2) << "two lambda delegates are different subscriptions";
}

TEST(Event, HandlersRunInOrderAndRemovalTakesTheLastEqualOne) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    Event<int> e;
    e += Delegate<int>(&a, &Listener::OnValue);
    e += Delegate<int>(&b, &Listener::OnValue);
    e += Delegate<int>(&a, &Listener::OnValue);
    e.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1"}));
    log.clear();
    // From a, b, a the last a goes, leaving a2 before b2. Removing the first one would give b2
    // before a2.
    e -= Delegate<int>(&a, &Listener::OnValue);
    e -= Delegate<int>(&a, &Listener::Other);  // never added: nothing happens
    e.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"}));
    e.Clear();
    log.clear();
    e.Invoke(3);
    EXPECT_TRUE(log.empty());
}

TEST(Event, ChangesDuringInvokeAreWellDefined) {
    Event<> e;
    std::vector<std::string> log;
    // Kept in named variables because first has to remove and add these very delegates. It
    // captures them by reference, so they are declared before it.
    Delegate<> second = [&] { log.push_back("second"); };
    Delegate<> added = [&] { log.push_back("added"); };
    Delegate<> first = [&] {
        log.push_back("first");
        e.Remove(second);  // not run yet: skipped in this invoke
        e.Add(added);      // joins the next invoke
    };
    e += first;
    e += second;
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    // Without this, first would run again and add another copy. With second gone as well, added is
    // the only handler left.
    e.Remove(first);
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"added"}));

    // A handler that removes itself and re-invokes does not loop or crash.
    Event<> self;
    int runs = 0;
    // The lambda refers to the variable it is stored in. That works because once is read only when
    // invoked, after its construction is complete.
    Delegate<> once = [&] {
        ++runs;
        self.Remove(once);
        // The handler has already removed itself, so this nested call finds nothing to run and the
        // count stays at 1.
        self.Invoke();
    };
    self += once;
    self.Invoke();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(self.Empty());
}

TEST(Event, AThrowingHandlerStopsTheRestAndLeavesTheEventUsable) {
    Event<> e;
    int after = 0;
    e += [] { throw std::runtime_error("boom"); };
    e += [&] { ++after; };
    EXPECT_THROW(e.Invoke(), std::runtime_error);
    EXPECT_EQ(after, 0);
    // The exception reaches the caller of Invoke, and both handlers stay subscribed, including the
    // one that did not get its turn.
    EXPECT_EQ(e.Count(), 2u);
}

class Hearer : public Component {
public:
    std::vector<std::string>* heard = nullptr;
    void OnValue(int v) { heard->push_back(sceneObject()->GetName() + std::to_string(v)); }
    void OnPlain() { heard->push_back(sceneObject()->GetName()); }
};

// A handler bound to a component (its method, or a callable given with it as owner) goes when the
// component is destroyed, whichever side outlives the other: the event never calls into freed memory
// (the sanitizer build reports such a call), and it stops counting the handler at once.
TEST(Event, HandlersOfADestroyedComponentAreDropped) {
    std::vector<std::string> heard;
    World world;
    auto make = [&](const char* name) {
        World::ConstructionScope scope(world);
        Hearer* h = world.CreateObject(name)->AddComponent<Hearer>();
        h->heard = &heard;
        return h;
    };
    Hearer* gone = make("gone");
    Hearer* kept = make("kept");
    Event<int> event;
    SceneEvent scene;
    SceneEventWith<int> sceneWith;
    int unbound = 0;
    event += Delegate<int>(gone, &Hearer::OnValue);
    event += Delegate<int>(gone, [gone](int v) { gone->OnValue(v * 10); });
    event += [&unbound](int) { ++unbound; };  // bound to nothing: stays
    event += Delegate<int>(kept, &Hearer::OnValue);
    scene.AddListener({gone, &Hearer::OnPlain});
    scene.AddListener({kept, &Hearer::OnPlain});
    sceneWith.AddListener({gone, &Hearer::OnValue});
    Delegate<int> direct(gone, &Hearer::OnValue);

    event.Invoke(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"gone1", "gone10", "kept1"}));
    heard.clear();
    world.Destroy(gone->sceneObject());
    world.Tick(0.02f);  // destroyed and freed
    world.Tick(0.02f);
    EXPECT_EQ(event.Count(), 2u);
    EXPECT_FALSE(event.Contains(direct));
    EXPECT_TRUE(direct.Expired());
    event.Invoke(2);
    scene.Invoke();
    sceneWith.Invoke(3);
    direct(4);
    EXPECT_EQ(heard, (std::vector<std::string>{"kept2", "kept"}));
    EXPECT_EQ(unbound, 2);
    EXPECT_EQ(scene.RuntimeListenerCount(), 1u);
    EXPECT_EQ(sceneWith.RuntimeListenerCount(), 0u);
    // Removing a handler of a destroyed object is still fine.
    EXPECT_FALSE(event.Remove(direct)) << "it was dropped when the event ran";
}

}  // namespace
}  // namespace engine
