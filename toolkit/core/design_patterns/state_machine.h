#pragma once

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "engine/core/event.h"
#include "engine/scene/scene_object.h"
#include "toolkit/core/design_patterns/singleton_auto_initialize.h"

namespace DrovaneTools {

template <class M>
class StateMachineComponent;

// One state of machine M, a component on the machine's own object. Override the *State hooks and
// call the base StartState/EndState so that Activate() is true exactly while the state is current.
template <class M>
class State : public engine::Component {
public:
    M* Context() const { return context; }
    bool Activate() const { return activate; }

    void EnableState() {
        if (context) context->SwitchToState(this);
    }
    // Ends whichever state is current, this one or not.
    void DisableState() {
        if (context) context->SwitchToState(static_cast<State<M>*>(nullptr));
    }

    virtual void InitializeState(M* stateMachine) { context = stateMachine; }
    virtual void StartState() { activate = true; }
    virtual void UpdateState() {}
    virtual void PhysicsUpdateState() {}
    virtual void AfterUpdateState() {}
    virtual void EndState() { activate = false; }

protected:
    M* context = nullptr;
    bool activate = false;
};

// A finite state machine whose states are components on the same object. It forwards the frame's
// per-frame, per-physics-step and after-update calls to the current state only.
template <class M>
class StateMachineComponent : public engine::Component {
public:
    const std::vector<State<M>*>& States() const { return states; }
    State<M>* GetCurrentState() const { return state; }

    void AddState(State<M>* s) {
        states.push_back(s);
        s->InitializeState(static_cast<M*>(this));
    }
    // The current state stays current even when removed.
    void RemoveState(State<M>* s) {
        auto it = std::find(states.begin(), states.end(), s);
        if (it != states.end()) states.erase(it);
    }
    // The first state whose class is exactly S (a subclass does not match).
    template <class S>
    S* GetState() const {
        for (State<M>* s : states)
            if (s && typeid(*s) == typeid(S)) return static_cast<S*>(s);
        return nullptr;
    }
    // Nothing changes when no live state has that class.
    template <class S>
    void SwitchToState() {
        S* s = GetState<S>();
        if (engine::IsPresent(static_cast<const engine::Object*>(s)))
            SwitchToState(static_cast<State<M>*>(s));
    }
    void SwitchToState(State<M>* s) {
        if (s == state) return;
        if (state) state->EndState();
        state = s;
        if (s) s->StartState();
    }

protected:
    void OnCreate() override {
        for (State<M>* s : sceneObject()->template GetComponents<State<M>>())
            AddState(s);
    }
    void Update() override {
        if (state) state->UpdateState();
    }
    void PhysicsUpdate() override {
        if (state) state->PhysicsUpdateState();
    }
    void AfterUpdate() override {
        if (state) state->AfterUpdateState();
    }

    std::vector<State<M>*> states;
    State<M>* state = nullptr;
};

// Re-broadcasts the frame's ticks as events any object may subscribe to; created at start-up.
class StateMachineUpdater : public SingletonAutoInitialize<StateMachineUpdater> {
public:
    engine::Event<> OnUpdate;
    engine::Event<> OnPhysicsUpdate;
    engine::Event<> OnAfterUpdate;

protected:
    void Update() override;
    void PhysicsUpdate() override;
    void AfterUpdate() override;
};

}  // namespace DrovaneTools
