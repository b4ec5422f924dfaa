/*
 * Routes failed checks to one process-wide handler, held in an atomic so that it can be swapped
 * while another thread reads it. The slot never holds null, so a failure calls it without a test.
 */
#include "engine/core/assert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {
std::atomic<AssertHandler> g_handler{&DefaultAssertHandler};
}

AssertHandler SetAssertHandler(AssertHandler handler) {
    return g_handler.exchange(handler ? handler : &DefaultAssertHandler);
}

AssertHandler GetAssertHandler() {
    return g_handler.load();
}

void DefaultAssertHandler(const AssertFailure& failure) {
    // The message is a string_view that need not end in a zero byte, so its size bounds the print.
    std::fprintf(stderr, "%s:%d: check failed: %s: %.*s\n", failure.file, failure.line, failure.condition,
                 static_cast<int>(failure.message.size()), failure.message.data());
    std::fflush(stderr);
    std::abort();
}

namespace internal {
void AssertFailed(const char* file, int line, const char* condition, std::string_view message) {
    g_handler.load()(AssertFailure{.file = file, .line = line, .condition = condition, .message = message});
}
}  // namespace internal

}  // namespace engine
