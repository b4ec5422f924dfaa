#pragma once

// A callable taking a float, made from any callable that accepts one (a lambda, a function pointer,
// a std::function), for the float setters and update callbacks of tweens. Unlike std::function it
// keeps a small, trivially copyable callable that does not change when called (a lambda capturing
// up to two pointers, say) inside itself, so that the tween engine can step thousands of them from
// packed arrays with one indirect call each. Anything else (larger captures, a mutable lambda, a
// std::function) lives on the heap and is called through the same entry point. Move-only.

#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

class FloatCallback;

namespace internal {

// What calling a FloatCallback needs: the function and the bytes it works on. Trivially copyable:
// a copy calls the same callable (its inline state never changes; heap state is shared).
struct FloatCall {
    static constexpr size_t kInlineSize = 2 * sizeof(void*);
    using Invoke = void (*)(const void* state, float value);

    Invoke invoke = nullptr;
    alignas(void*) unsigned char state[kInlineSize] = {};

    void operator()(float value) const { invoke(state, value); }
};

template <class F>
inline constexpr bool kFloatCallInline = sizeof(F) <= FloatCall::kInlineSize &&
                                         alignof(F) <= alignof(void*) &&
                                         std::is_trivially_copyable_v<F>&& std::is_trivially_destructible_v<
                                             F>&& std::is_invocable_v<const F&, float>;

}  // namespace internal

class FloatCallback {
public:
    FloatCallback() = default;
    FloatCallback(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): as std::function

    template <class F, class D = std::decay_t<F>>
    requires(!std::is_same_v<D, FloatCallback> && std::is_invocable_v<D&, float>)
        FloatCallback(F&& f) {  // NOLINT(google-explicit-constructor): takes any callable, as std::function
        // A null function pointer or an empty std::function makes an empty callback.
        if constexpr (!std::is_function_v<std::remove_reference_t<F>> &&
                      (std::is_pointer_v<D> || requires { &D::operator bool; })) {
            if (!static_cast<bool>(f)) return;
        }
        if constexpr (internal::kFloatCallInline<D>) {
            ::new (static_cast<void*>(call_.state)) D(std::forward<F>(f));
            call_.invoke = [](const void* state, float value) {
                (*std::launder(static_cast<const D*>(state)))(value);
            };
        } else {
            D* held = new D(std::forward<F>(f));
            std::memcpy(call_.state, &held, sizeof held);
            call_.invoke = [](const void* state, float value) {
                D* target = nullptr;
                std::memcpy(&target, state, sizeof target);
                std::invoke(*target, value);
            };
            destroy_ = [](const void* state) {
                D* target = nullptr;
                std::memcpy(&target, state, sizeof target);
                delete target;
            };
        }
    }

    FloatCallback(FloatCallback&& other) noexcept : call_(other.call_), destroy_(other.destroy_) {
        other.call_ = {};
        other.destroy_ = nullptr;
    }
    FloatCallback& operator=(FloatCallback&& other) noexcept {
        if (this != &other) {
            Reset();
            call_ = other.call_;
            destroy_ = other.destroy_;
            other.call_ = {};
            other.destroy_ = nullptr;
        }
        return *this;
    }
    FloatCallback(const FloatCallback&) = delete;
    FloatCallback& operator=(const FloatCallback&) = delete;
    ~FloatCallback() { Reset(); }

    explicit operator bool() const { return call_.invoke != nullptr; }
    // Calling an empty callback does nothing.
    void operator()(float value) const {
        if (call_.invoke) call_(value);
    }

    // Whether the callable is kept inline rather than on the heap.
    bool IsInline() const { return call_.invoke && !destroy_; }
    // For the tween engine's packed arrays; valid while this callback lives.
    const internal::FloatCall& call() const { return call_; }

private:
    void Reset() {
        if (destroy_) destroy_(call_.state);
        call_ = {};
        destroy_ = nullptr;
    }

    internal::FloatCall call_;
    void (*destroy_)(const void* state) = nullptr;
};

}  // namespace engine
