#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {

namespace internal {
uint64_t NextDelegateId();
}

// A callable with an identity: two delegates are equal when they bind the same object and member
// function (or the same free function); a lambda delegate equals only its own copies.
//
// A delegate bound to an engine object (a component's method, or a callable given with its owner)
// lives no longer than that object: once the object is destroyed, calling it does nothing and the
// events holding it drop it. So a listener never has to outlive, or outwait, what it listens to.
template <class... Args>
class Delegate {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    template <class T>
    Delegate(T* object, void (T::*method)(Args...))
        : fn_([object, method](Args... a) { (object->*method)(a...); }) {
        key_.target = object;
        static_assert(sizeof(method) <= sizeof(key_.method));
        std::memcpy(key_.method.data(), &method, sizeof(method));
        if constexpr (std::is_base_of_v<Object, T>) {
            if (object) life_ = static_cast<const Object*>(object)->GetLifetime();
        }
    }

    // A callable that belongs to `owner` (a lambda capturing it): it goes with the owner.
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...>>>
    Delegate(const Object* owner, F&& callable) : Delegate(std::forward<F>(callable)) {
        if (owner) life_ = owner->GetLifetime();
    }

    Delegate(void (*function)(Args...)) : fn_(function) {
        key_.target = reinterpret_cast<const void*>(function);
    }

    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                                !std::is_same_v<std::decay_t<F>, void (*)(Args...)> &&
                                                std::is_invocable_v<F&, Args...>>>
    Delegate(F&& callable) : fn_(std::forward<F>(callable)) {
        key_.id = internal::NextDelegateId();
    }

    explicit operator bool() const { return static_cast<bool>(fn_); }
    void operator()(Args... args) const {
        if (fn_ && !Expired()) fn_(args...);
    }
    // True once the object it is bound to has been destroyed.
    bool Expired() const { return life_ && !life_->alive; }
    bool operator==(const Delegate& other) const {
        return static_cast<bool>(fn_) == static_cast<bool>(other.fn_) && key_.target == other.key_.target &&
               key_.method == other.key_.method && key_.id == other.key_.id;
    }
    const void* Target() const { return key_.target; }

private:
    struct Key {
        const void* target = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        uint64_t id = 0;
    };
    std::function<void(Args...)> fn_;
    Key key_;
    std::shared_ptr<const Lifetime> life_;  // set when bound to an engine object
};

// A multicast event. Handlers run in subscription order. While an Invoke runs, handlers added join
// the next Invoke and handlers removed are skipped if they have not run yet; nested Invokes are fine.
template <class... Args>
class Event {
public:
    using Handler = Delegate<Args...>;

    void Add(Handler handler) {
        if (handler) entries_.push_back({std::move(handler), true});
    }
    // Removes the last occurrence of an equal handler; nothing if there is none.
    bool Remove(const Handler& handler) {
        for (size_t i = entries_.size(); i-- > 0;) {
            if (entries_[i].live && entries_[i].handler == handler) {
                RemoveAt(i);
                return true;
            }
        }
        return false;
    }
    void Clear() {
        for (size_t i = entries_.size(); i-- > 0;)
            RemoveAt(i);
    }
    Event& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    Event& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }

    void Invoke(Args... args) {
        const size_t count = entries_.size();
        ++depth_;
        struct Guard {
            Event* e;
            ~Guard() {
                if (--e->depth_ == 0 && e->dirty_) e->Compact();
            }
        } guard{this};
        for (size_t i = 0; i < count; ++i) {
            if (!entries_[i].live) continue;
            if (entries_[i].handler.Expired()) {
                RemoveAt(i);  // its object is gone: the handler goes with it
                continue;
            }
            // Safe by reference: deque growth keeps elements in place and removal only marks them.
            entries_[i].handler(args...);
        }
    }
    void operator()(Args... args) { Invoke(args...); }

    // Handlers whose object has been destroyed are not counted.
    size_t Count() const {
        size_t n = 0;
        for (const auto& e : entries_)
            n += e.live && !e.handler.Expired() ? 1 : 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }
    bool Contains(const Handler& handler) const {
        for (const auto& e : entries_)
            if (e.live && !e.handler.Expired() && e.handler == handler) return true;
        return false;
    }

private:
    struct Entry {
        Handler handler;
        bool live;
    };
    void RemoveAt(size_t i) {
        if (depth_ > 0) {
            entries_[i].live = false;
            dirty_ = true;
        } else {
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return !e.live; });
        dirty_ = false;
    }

    std::deque<Entry> entries_;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
