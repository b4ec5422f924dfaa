/*
 * Checks a state machine component whose states are components on the same object. Each state
 * writes its phase and name to a shared log, so the order of start, update and end calls can be
 * compared as a list of strings. The machine switches by class and forwards updates from
 * world.Tick to its current state only. The last test covers a separate updater singleton that
 * passes ticks on to plain callbacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "toolkit/core/design_patterns/state_machine.h"

namespace {

using namespace DrovaneTools;

std::vector<std::string> g_log;

class Machine : public StateMachineComponent<Machine> {};

template <char Name>
class Named : public State<Machine> {
public:
    void StartState() override {
        State::StartState();
        g_log.push_back(std::string("start ") + Name);
    }
    void EndState() override {
        State::EndState();
        // Records whether the machine still reports this state while it ends, which pins down that
        // EndState runs before the current state changes.
        g_log.push_back(std::string("end ") + Name +
                        (Context()->GetCurrentState() == this ? " (still current)" : ""));
    }
    void UpdateState() override {
        g_log.push_back(std::string("update ") + Name);
        // Spelled out as Named<'B'> because the alias B is declared only after this template.
        if (switchOnUpdate) Context()->template SwitchToState<Named<'B'>>();
    }
    bool switchOnUpdate = false;
};
using A = Named<'A'>;
using B = Named<'B'>;
class SubA : public A {};

struct StateMachineTest : ::testing::Test {
    engine::World world;
    engine::SceneObject* object = world.CreateObject("fsm");
    A* a;
    B* b;
    Machine* machine;
    StateMachineTest() {
        // The log is global, so entries from an earlier test must be cleared.
        g_log.clear();
        engine::World::ConstructionScope scope(world);
        // The states go on before the machine, which picks up both without a call to AddState.
        a = object->AddComponent<A>();
        b = object->AddComponent<B>();
        machine = object->AddComponent<Machine>();
    }
};

TEST_F(StateMachineTest, StartsWithoutAStateAndSwitchesWithEndThenStart) {
    EXPECT_EQ(machine->States().size(), 2u);
    EXPECT_EQ(machine->GetCurrentState(), nullptr);
    world.Tick(0.1f);
    EXPECT_TRUE(g_log.empty()) << "nothing is forwarded before the first switch";

    machine->SwitchToState<A>();
    machine->SwitchToState<A>();  // already current: nothing
    EXPECT_TRUE(a->Activate());
    machine->SwitchToState<SubA>();  // no state has exactly that class
    EXPECT_EQ(machine->GetCurrentState(), a);
    machine->SwitchToState<B>();
    // Five switches were asked for but only three calls are logged: the repeated A and the unknown
    // SubA leave no trace.
    EXPECT_EQ(g_log, (std::vector<std::string>{"start A", "end A (still current)", "start B"}));
    EXPECT_FALSE(a->Activate());
    EXPECT_TRUE(b->Activate());

    g_log.clear();
    // Disabling the current state ends it and leaves the machine with none; enabling a state makes
    // it current.
    b->DisableState();
    EXPECT_EQ(machine->GetCurrentState(), nullptr);
    a->EnableState();
    a->DisableState();
    EXPECT_EQ(g_log, (std::vector<std::string>{"end B (still current)", "start A", "end A (still current)"}));
}

TEST_F(StateMachineTest, ASwitchFromInsideUpdateHandsTheRestOfTheFrameToTheNewState) {
    machine->SwitchToState<A>();
    a->switchOnUpdate = true;
    g_log.clear();
    world.Tick(0.1f);
    // B is started in this frame but gets no UpdateState until the next Tick.
    EXPECT_EQ(g_log, (std::vector<std::string>{"update A", "end A (still current)", "start B"}));
    g_log.clear();
    world.Tick(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"update B"}));
}

TEST_F(StateMachineTest, RemovedCurrentStateKeepsRunningAndDuplicatesResolveToTheFirst) {
    machine->SwitchToState<A>();
    // Removal only takes the state off the list. It is neither ended nor replaced, so it still
    // receives updates.
    machine->RemoveState(a);
    EXPECT_EQ(machine->States().size(), 1u);
    g_log.clear();
    world.Tick(0.1f);
    EXPECT_EQ(g_log, std::vector<std::string>{"update A"});

    B* second = object->AddComponent<B>();
    machine->AddState(second);
    EXPECT_EQ(machine->GetState<B>(), b);
}

TEST(StateMachineUpdater, RebroadcastsTicksToSubscribers) {
    engine::World world;
    // The updater is a start-up singleton, so it has to be created before Instance is read.
    SingletonAutoInitialize<>::CreateAll(world);
    StateMachineUpdater* updater = StateMachineUpdater::Instance();
    ASSERT_NE(updater, nullptr);
    int updates = 0, physics = 0, after = 0;
    updater->OnUpdate += [&] { ++updates; };
    updater->OnPhysicsUpdate += [&] { ++physics; };
    updater->OnAfterUpdate += [&] { ++after; };
    // 0.05 holds two full steps and leaves 0.01 over, which is too short for a third.
    world.Tick(0.05f);  // two physics steps of 0.02
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(physics, 2);
    EXPECT_EQ(after, 1);
}

}  // namespace
