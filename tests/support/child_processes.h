#pragma once

#include <gtest/gtest.h>

// A wasm program has no child processes, so the tests that kill a child part-way through skip
// there; everywhere else they run.
#if defined(__EMSCRIPTEN__)
#define SY_SKIP_WITHOUT_CHILD_PROCESSES() GTEST_SKIP() << "no child processes in wasm"
#else
#define SY_SKIP_WITHOUT_CHILD_PROCESSES() static_cast<void>(0)
#endif
