/*
 * Pins down which documents JsonText::Parse accepts and what it leaves behind when it refuses one.
 * The tests run tables of texts through it and look at the result, the error text and the output
 * value. A refusal is a false return with a message, and the output is then null whatever it held
 * before.
 */
#include "engine/data/json_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/deep_json.h"

namespace {

using engine::Json;
using engine::JsonText;

// Builds depth nested arrays around inner: Arrays(2, "1") gives [[1]], and without inner the
// innermost array is empty.
std::string Arrays(size_t depth, const std::string& inner = {}) {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(JsonText, NestingIsLimitedTo256LevelsOfArraysAndObjects) {
    // The limit counts open arrays and objects together. 255 arrays around an object make 256
    // levels and pass; 256 arrays around an empty object make 257 and fail.
    const struct {
        std::string text;
        bool accepted;
    } cases[] = {
        {Arrays(256), true},
        {Arrays(257), false},
        {Arrays(255, "1, {\"k\": 2}"), true},  // the object is level 256; values add no level
        {Arrays(256, "{}"), false},
        {"{\"a\": " + Arrays(255) + "}", true},
        {sy_test::DeepJson(100000), false},  // ~200 KB
        {"{\"a\": 1, \"b\": [true, null, \"x\"]}", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40) + " (" + std::to_string(c.text.size()) + " characters)");
        Json out;
        std::string error;
        EXPECT_EQ(JsonText::Parse(c.text, out, error), c.accepted) << error;
        if (c.accepted) {
            EXPECT_TRUE(error.empty());
            EXPECT_EQ(out, Json::parse(c.text));
        } else {
            EXPECT_EQ(error, "nested deeper than 256 levels");
            EXPECT_TRUE(out.is_null()) << "nothing of a refused document is kept";
        }
    }
}

TEST(JsonText, InvalidJsonSaysWhereItBroke) {
    for (const char* text : {"", "{\"a\": 1,}", "[1, 2", "nul"}) {
        SCOPED_TRACE(text);
        // Starts as a value other than null, so the check at the end proves that a failed parse
        // resets it.
        Json out = 5;
        std::string error;
        EXPECT_FALSE(JsonText::Parse(text, out, error));
        // rfind with position 0 can match only at the start, so this tests the prefix without
        // searching the whole message.
        EXPECT_EQ(error.rfind("not valid JSON: ", 0), 0u) << error;
        EXPECT_NE(error.find("line 1, column"), std::string::npos) << error;
        EXPECT_TRUE(out.is_null());
    }
}

// Numbers beyond the double range and members named twice are refused like bad syntax, never thrown.
TEST(JsonText, NumbersBeyondDoubleRangeAndRepeatedMembersAreRefused) {
    // Names are compared within one object only. In the case with b three times, the b inside c is
    // no repeat, but the outer object already has b when its second one comes after c has closed.
    const struct {
        const char* text;
        const char* error;  // the start of the error; empty: accepted
    } cases[] = {
        {"1e400", "not valid JSON: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
        {"[1, -1e400]", "not valid JSON: [json.exception.out_of_range.406] number overflow parsing '-1e400'"},
        {R"({"price": {"value": 1E+999}})", "not valid JSON: [json.exception.out_of_range.406]"},
        {"1.7976931348623157e308", ""},
        {"1e-400", ""},  // underflow reads as zero
        {"123456789012345678901234567890", ""},  // beyond 64 bits: read as a double
        {R"({"a": 1, "a": 2})", "the member \"a\" appears twice in one object"},
        {R"({"a": {"b": 1, "c": {"b": 2}, "b": 3}})", "the member \"b\" appears twice in one object"},
        {R"([{"a": 1}, {"a": 2}])", ""},  // the same name in two objects
        {R"({"a": {"a": {"a": 1}}})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Json out = 5;
        std::string error;
        const bool accepted = JsonText::Parse(c.text, out, error);
        // An empty expected error marks a text that must be accepted; the checks for a refusal
        // below do not apply to it.
        if (!*c.error) {
            EXPECT_TRUE(accepted) << error;
            continue;
        }
        EXPECT_FALSE(accepted);
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_TRUE(out.is_null());
    }
}

}  // namespace
