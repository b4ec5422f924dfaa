/*
 * Runs the shared store contract against the in-memory store, then checks how Prefs answers when a
 * key holds another type. Prefs keeps its store statically, so the test installs a fresh one first
 * and takes it away at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/prefs/prefs.h"
#include "support/prefs_store_contract.h"

namespace {

using sy_test::PrefsStoreTest;

INSTANTIATE_TEST_SUITE_P(
    Stores, PrefsStoreTest,
    ::testing::Values(sy_test::StoreCase{"Memory",
                                         [](const sy_test::TempDir&) -> std::shared_ptr<engine::IPrefsStore> {
                                             return std::make_shared<engine::MemoryPrefsStore>();
                                         }}),
    [](const ::testing::TestParamInfo<sy_test::StoreCase>& p) { return std::string(p.param.name); });

TEST(Prefs, AValueOfAnotherTypeReadsAsTheDefault) {
    engine::Prefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
    engine::Prefs::SetInt("level", 4);
    engine::Prefs::SetFloat("ratio", 0.5f);
    EXPECT_EQ(engine::Prefs::GetInt("level", 1), 4);
    // The stored integer 4 is not converted to 4.0: a type mismatch gives the caller's default, as
    // an absent key does.
    EXPECT_EQ(engine::Prefs::GetFloat("level", 2.5f), 2.5f);
    EXPECT_EQ(engine::Prefs::GetInt("ratio", 9), 9);
    EXPECT_EQ(engine::Prefs::GetString("level", "x"), "x");
    EXPECT_EQ(engine::Prefs::GetInt("absent", 7), 7);
    engine::Prefs::SetStore(nullptr);
}

}  // namespace
