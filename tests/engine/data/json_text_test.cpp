/*
 * Checks JsonText::Parse at its nesting limit and on malformed text. In both tests a refused text
 * has to return false, fill in the error and leave the output null.
 */
#include "engine/data/json_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/deep_json.h"

namespace {

using engine::Json;
using engine::JsonText;

// Puts inner between depth opening and depth closing brackets, so Arrays(2, "1") gives [[1]].
std::string Arrays(size_t depth, const std::string& inner = {}) {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(JsonText, NestingIsLimitedTo256LevelsOfArraysAndObjects) {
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
        // Cuts the trace to 40 characters because one case is about 200 KB long.
        SCOPED_TRACE(c.text.substr(0, 40) + " (" + std::to_string(c.text.size()) + " characters)");
        Json out;
        std::string error;
        EXPECT_EQ(JsonText::Parse(c.text, out, error), c.accepted) << error;
        if (c.accepted) {
            EXPECT_TRUE(error.empty());
            // Below the limit the result has to be the same as that of a plain Json::parse.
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
        // Starts as a number, so that a null afterwards proves Parse cleared it.
        Json out = 5;
        std::string error;
        EXPECT_FALSE(JsonText::Parse(text, out, error));
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix check.
        EXPECT_EQ(error.rfind("not valid JSON: ", 0), 0u) << error;
        EXPECT_NE(error.find("line 1, column"), std::string::npos) << error;
        EXPECT_TRUE(out.is_null());
    }
}

}  // namespace
