/*
 * Runs the prefs command and checks its exit code and printed text: 0 for success, 1 for a key
 * that is not there, 2 for refused arguments. Every step is a separate run of the program on the
 * test's own folder, so a value read back has to come from what an earlier run stored.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using Result = sy_test::ProgramResult;

class PrefsCommand : public ::testing::Test {
protected:
    Result Prefs(const std::string& args) {
        // The folder option comes last, so arguments that already carry a --data-dir end up with
        // two, which one refusal case relies on.
        return sy_test::RunStorageYard("prefs " + args + " --data-dir '" + dir.path() + "/prefs'");
    }
    sy_test::TempDir dir;
};

TEST_F(PrefsCommand, SetGetListAndDeleteThroughTheStoreFile) {
    EXPECT_EQ(Prefs("set level int 5").code, 0);
    const Result got = Prefs("get level");
    EXPECT_EQ(got.code, 0);
    EXPECT_EQ(got.out, "5\n");

    EXPECT_EQ(Prefs("set extraLuckyProbability float 0.1").code, 0);
    EXPECT_EQ(Prefs("set name string 'two words'").code, 0);
    const Result list = Prefs("list");
    EXPECT_EQ(list.code, 0);
    // Rows are key, type and value split by tabs and sorted by key: level was set first but is
    // listed second.
    EXPECT_EQ(list.out, "extraLuckyProbability\tfloat\t0.1\nlevel\tint\t5\nname\tstring\ttwo words\n");

    EXPECT_EQ(Prefs("delete level").code, 0);
    const Result gone = Prefs("get level");
    EXPECT_EQ(gone.code, 1);
    EXPECT_NE(gone.out.find("no key 'level'"), std::string::npos) << gone.out;
}

TEST_F(PrefsCommand, NaNAndTheInfinitiesAreStoredAndPrintedAsWritten) {
    const struct {
        const char* text;
        const char* printed;
    } cases[] = {{"nan", "nan"}, {"NaN", "nan"},   {"inf", "inf"},    {"-infinity", "-inf"},
                 {"-0", "-0"},   {"+2.5", "2.5"}, {"1e-3", "0.001"}};
    // Output is a normalised form, not the typed text: "+2.5" loses its plus and "1e-3" becomes
    // 0.001, while "-0" keeps its sign.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Result set = Prefs(std::string("set x float ") + c.text);
        EXPECT_EQ(set.code, 0) << set.out;
        EXPECT_EQ(set.out, "");
        const Result got = Prefs("get x");
        EXPECT_EQ(got.code, 0);
        EXPECT_EQ(got.out, std::string(c.printed) + "\n");
        // Each case overwrites the same key, so the list must be exactly one row.
        EXPECT_EQ(Prefs("list").out, std::string("x\tfloat\t") + c.printed + "\n");
    }
}

TEST_F(PrefsCommand, BadArgumentsAreRefusedWithoutTouchingTheStore) {
    ASSERT_EQ(Prefs("set level int 5").code, 0);
    // A float must use up the whole text, so blanks and trailing letters are refused. 1e39 is well
    // formed but above the largest float, about 3.4e38.
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"set level int five", "'five' is not a whole number"},
        {"set level int 99999999999", "not a whole number in the int range"},
        {"set level float 1.5x", "'1.5x' is not a float"},
        {"set level float ' 1.5'", "' 1.5' is not a float"},
        {"set level float '1.5 '", "'1.5 ' is not a float"},
        {"set level float 0x1p3", "'0x1p3' is not a float"},
        {"set level float 1e39", "'1e39' is not a float"},
        {"set level float +-1", "'+-1' is not a float"},
        {"set '' int 1", "a key needs at least one character"},
        {"get ''", "a key needs at least one character"},
        {"list --data-dir elsewhere", "--data-dir is given twice"},
        {"set level bool true", "unknown type 'bool'"},
        {"set level int", "wrong number of arguments"},
        {"get", "wrong number of arguments"},
        {"frobnicate", "unknown action 'frobnicate'"},
        {"", "which action?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Result r = Prefs(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
    // Most cases aim at this key, so the 5 stored at the start shows that no refused call replaced
    // it.
    EXPECT_EQ(Prefs("get level").out, "5\n");
}

}  // namespace
