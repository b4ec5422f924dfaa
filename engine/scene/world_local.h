#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace engine {

namespace internal {
struct WorldLocalSlot {
    void* self = nullptr;
    void* (*makeStash)(const void* self) = nullptr;
    void (*destroyStash)(void* stash) = nullptr;
    void (*swap)(void* self, void* stash) = nullptr;
};
// Slots live as long as the process; the World trades their contents as it becomes current.
void RegisterWorldLocal(const WorldLocalSlot& slot);
}  // namespace internal

// A static that keeps its static form (`SafeArea::safeAreas.size()`, `OnCollected.Add(...)`) but
// holds one value per World: each World starts with a fresh value, and the static reads and
// writes the current World's (see World::Current). With no World current it holds a value of its
// own. When the current World changes the static trades contents with the Worlds' stashes, so
// Worlds that share WorldLocal statics run on one thread.
//
//   static inline engine::WorldLocal<engine::Event<>> OnAllItemsSold;
template <class T, bool = std::is_class_v<T>>
class WorldLocal : public T {
public:
    WorldLocal() {
        internal::RegisterWorldLocal({this, [](const void*) -> void* { return new T(); },
                                      [](void* stash) { delete static_cast<T*>(stash); },
                                      [](void* self, void* stash) {
                                          using std::swap;
                                          swap(static_cast<T&>(*static_cast<WorldLocal*>(self)),
                                               *static_cast<T*>(stash));
                                      }});
    }
    WorldLocal(const WorldLocal&) = delete;
    using T::operator=;
};

// A number or flag kept per World; every World starts from the value it was declared with.
template <class T>
class WorldLocal<T, false> {
public:
    WorldLocal(T initial = T()) : value_(initial), initial_(initial) {
        internal::RegisterWorldLocal(
            {this,
             [](const void* self) -> void* { return new T(static_cast<const WorldLocal*>(self)->initial_); },
             [](void* stash) { delete static_cast<T*>(stash); },
             [](void* self, void* stash) {
                 std::swap(static_cast<WorldLocal*>(self)->value_, *static_cast<T*>(stash));
             }});
    }
    WorldLocal(const WorldLocal&) = delete;
    WorldLocal& operator=(T value) {
        value_ = value;
        return *this;
    }
    operator T() const { return value_; }
    WorldLocal& operator+=(T delta) {
        value_ += delta;
        return *this;
    }
    WorldLocal& operator-=(T delta) {
        value_ -= delta;
        return *this;
    }
    WorldLocal& operator++() {
        ++value_;
        return *this;
    }
    T operator++(int) { return value_++; }

private:
    T value_;
    T initial_;
};

}  // namespace engine
