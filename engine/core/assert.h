#pragma once

// Checks of engine invariants and API misuse, on in debug and sanitizer builds:
//
//   SY_ASSERT(ref.IsAlive(), "dereferencing a Ref whose object was destroyed");
//
// A failed check calls the installed handler with the file, line, condition and message; the
// default prints them to stderr and aborts. Data and I/O errors are reported, never asserted.
// Define SY_ASSERTS to 0 or 1 to override the build type's choice.

#include <string_view>

#ifndef SY_ASSERTS
#ifdef NDEBUG
#define SY_ASSERTS 0
#else
#define SY_ASSERTS 1
#endif
#endif

namespace engine {

struct AssertFailure {
    const char* file = "";
    int line = 0;
    const char* condition = "";
    std::string_view message;
};

// May return (the check's code then goes on), throw, or end the process.
using AssertHandler = void (*)(const AssertFailure& failure);

// Returns the handler that was installed before. Null installs the default.
AssertHandler SetAssertHandler(AssertHandler handler);
AssertHandler GetAssertHandler();
// Prints the failure to stderr and aborts.
[[noreturn]] void DefaultAssertHandler(const AssertFailure& failure);

// Installs a handler for its lifetime (tests).
class ScopedAssertHandler {
public:
    explicit ScopedAssertHandler(AssertHandler handler) : previous_(SetAssertHandler(handler)) {}
    ~ScopedAssertHandler() { SetAssertHandler(previous_); }
    ScopedAssertHandler(const ScopedAssertHandler&) = delete;
    ScopedAssertHandler& operator=(const ScopedAssertHandler&) = delete;

private:
    AssertHandler previous_;
};

namespace internal {
void AssertFailed(const char* file, int line, const char* condition, std::string_view message);
}

}  // namespace engine

#if SY_ASSERTS
#define SY_ASSERT(cond, message)                                                    \
    do {                                                                            \
        if (!(cond)) [[unlikely]]                                                   \
            ::engine::internal::AssertFailed(__FILE__, __LINE__, #cond, (message)); \
    } while (false)
#else
// The condition still compiles, so a check cannot rot in release builds, but is never evaluated.
#define SY_ASSERT(cond, message)        \
    do {                                \
        if (false) {                    \
            static_cast<void>(cond);    \
            static_cast<void>(message); \
        }                               \
    } while (false)
#endif
