#pragma once

#include <memory>

#include "engine/scene/world.h"

namespace engine {

// One engine system per running World (the UI, rendering), created on first use and joined to the
// world's frame. A new World starts with a fresh one; the old world is gone by then, so the old
// system is dropped without touching it.
template <class T>
class WorldService {
public:
    static T& Of(World& world) {
        State& s = state();
        if (!s.instance || s.world != &world) {
            s.instance = std::make_unique<T>();
            s.world = &world;
            world.AddSystem(s.instance.get());
        }
        return *s.instance;
    }
    // The system of the current world, without creating one.
    static T* Find() {
        State& s = state();
        return s.instance && s.world == World::CurrentOrNull() ? s.instance.get() : nullptr;
    }

private:
    struct State {
        std::unique_ptr<T> instance;
        World* world = nullptr;
    };
    static State& state() {
        static State s = [] {
            internal::AddWorldResetHook([] {
                State& st = state();
                st.instance.reset();
                st.world = nullptr;
            });
            return State{};
        }();
        return s;
    }
};

}  // namespace engine
