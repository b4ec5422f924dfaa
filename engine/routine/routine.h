#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

namespace internal {
struct RoutineEntry;
}

// A resumable routine: a C++20 coroutine that returns Routine and awaits Wait:: points or other
// routines. Start it with Component::StartRoutine.
//
//   Routine Blink(Image* image) {
//       for (;;) { image->SetEnabled(!image->enabled()); co_await Wait::Seconds(0.5f); }
//   }
class [[nodiscard]] Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;     // the routine awaiting this one, if nested
        internal::RoutineEntry* entry = nullptr;  // the scheduler's record of the outermost routine

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto c = h.promise().continuation) return c;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // co_await another routine: it runs at once and the caller resumes when it has finished.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        handle_.promise().continuation = parent;
        handle_.promise().entry = parent.promise().entry;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Identifies a started routine; reads as not running once it has ended or been stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<internal::RoutineEntry> entry) : entry_(std::move(entry)) {}
    bool IsRunning() const;
    void Stop() const;
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const RoutineHandle& other) const {
        return !entry_.owner_before(other.entry_) && !other.entry_.owner_before(entry_);
    }

private:
    std::weak_ptr<internal::RoutineEntry> entry_;
};

namespace internal {
enum class WaitKind : uint8_t { None, Seconds, SecondsRealtime, NextFrame, EndOfFrame, Until };

struct WaitPoint {
    WaitKind kind = WaitKind::None;
    float seconds = 0.0f;
    std::function<bool()> predicate;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
}  // namespace internal

namespace Wait {
// Scaled game time: never ends while the time scale is 0.
inline internal::WaitPoint Seconds(float seconds) {
    return {internal::WaitKind::Seconds, seconds, {}};
}
// Unscaled time.
inline internal::WaitPoint SecondsRealtime(float seconds) {
    return {internal::WaitKind::SecondsRealtime, seconds, {}};
}
// Resumes in the next frame's routine pass.
inline internal::WaitPoint NextFrame() {
    return {internal::WaitKind::NextFrame, 0.0f, {}};
}
// Resumes after this frame's rendering, before deferred destruction.
inline internal::WaitPoint EndOfFrame() {
    return {internal::WaitKind::EndOfFrame, 0.0f, {}};
}
// Checked once a frame from the next frame on; resumes when it returns true.
inline internal::WaitPoint Until(std::function<bool()> predicate) {
    return {internal::WaitKind::Until, 0.0f, std::move(predicate)};
}
}  // namespace Wait

}  // namespace engine
