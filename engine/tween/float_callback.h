#pragma once

// A callable taking a float, made from any callable that accepts one (a lambda, a function pointer,
// a std::function), for the float setters and update callbacks of tweens. Unlike std::function it
// keeps a small, trivially copyable callable that does not change when called (a lambda capturing
// up to two pointers, say) inside itself, so that the tween engine can step thousands of them from
// packed arrays with one indirect call each. Anything else (larger captures, a mutable lambda, a
// std::function) lives on the heap and is called through the same entry point. Move-only.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

class FloatCallback;

namespace internal {

struct FloatCall;
// Calls calls[i], then the ones after it made from the same type of callable, up to `stop` or
// until *deaths moves from `seen`; returns where it stopped. One indirect call for a run of the
// same callable, whose body is compiled into the loop.
using FloatRun = size_t (*)(const FloatCall* calls, const float* values, size_t i, size_t stop,
                            const uint64_t* deaths, uint64_t seen);

// What calling a FloatCallback needs: the functions and the bytes they work on. Trivially copyable:
// a copy calls the same callable (its inline state never changes; heap state is shared).
struct FloatCall {
    static constexpr size_t kInlineSize = 2 * sizeof(void*);
    using Invoke = void (*)(const void* state, float value);

    Invoke invoke = nullptr;
    FloatRun run = nullptr;
    alignas(void*) unsigned char state[kInlineSize] = {};

    void operator()(float value) const { invoke(state, value); }
};

// Kept inline: small, trivially copyable and unchanged by a call, so that copies are all alike.
template <class F>
constexpr bool FitsFloatCall() {
    if constexpr (sizeof(F) > FloatCall::kInlineSize || alignof(F) > alignof(void*)) {
        return false;
    } else {
        return std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F> &&
               std::is_invocable_v<const F&, float>;
    }
}

template <class D, bool kOnHeap>
struct FloatCallOf {
    static void Call(const void* state, float value) {
        if constexpr (kOnHeap) {
            D* target = nullptr;
            std::memcpy(&target, state, sizeof target);
            std::invoke(*target, value);
        } else {
            std::invoke(*std::launder(static_cast<const D*>(state)), value);
        }
    }
    static size_t Run(const FloatCall* calls, const float* values, size_t i, size_t stop,
                      const uint64_t* deaths, uint64_t seen) {
        do {
            Call(calls[i].state, values[i]);
            ++i;
        } while (i < stop && calls[i].run == &Run && *deaths == seen);
        return i;
    }
};

}  // namespace internal

class FloatCallback {
public:
    FloatCallback() = default;
    FloatCallback(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): as std::function

    // Any callable that accepts a float, as std::function takes it.
    template <class F, class D = std::decay_t<F>>
    requires(!std::is_same_v<D, FloatCallback> && std::is_invocable_v<D&, float>)
        FloatCallback(F&& f) {  // NOLINT(google-explicit-constructor)
        // A null function pointer or an empty std::function makes an empty callback.
        if constexpr (!std::is_function_v<std::remove_reference_t<F>> &&
                      (std::is_pointer_v<D> || requires { &D::operator bool; })) {
            if (!static_cast<bool>(f)) return;
        }
        constexpr bool kOnHeap = !internal::FitsFloatCall<D>();
        using Entry = internal::FloatCallOf<D, kOnHeap>;
        if constexpr (kOnHeap) {
            D* held = new D(std::forward<F>(f));
            std::memcpy(call_.state, &held, sizeof held);
            destroy_ = [](const void* state) {
                D* target = nullptr;
                std::memcpy(&target, state, sizeof target);
                delete target;
            };
        } else {
            ::new (static_cast<void*>(call_.state)) D(std::forward<F>(f));
        }
        call_.invoke = &Entry::Call;
        call_.run = &Entry::Run;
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
