#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/assert.h"

namespace sy_test {

// What a failed engine check reported.
struct CaughtAssert {
    std::string file;
    int line = 0;
    std::string condition;
    std::string message;
};

struct AssertThrown : std::runtime_error {
    explicit AssertThrown(CaughtAssert c) : std::runtime_error(c.message), caught(std::move(c)) {}
    CaughtAssert caught;
};

// While it lives, a failed check throws instead of aborting, so a test can see it and go on.
class ThrowingAsserts {
public:
    ThrowingAsserts() : scope_(&Throw) {}

private:
    static void Throw(const engine::AssertFailure& f) {
        throw AssertThrown({f.file, f.line, f.condition, std::string(f.message)});
    }
    engine::ScopedAssertHandler scope_;
};

// Runs `misuse` and returns the check it failed; the test fails when no check fired.
template <class Fn>
CaughtAssert CatchAssert(Fn&& misuse) {
    ThrowingAsserts throwing;
    try {
        std::forward<Fn>(misuse)();
    } catch (const AssertThrown& e) {
        return e.caught;
    }
    ADD_FAILURE() << "no engine check fired";
    return {};
}

}  // namespace sy_test
