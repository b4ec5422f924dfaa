/*
 * Checks that a currency keeps its amount in the preferences under its id, raises its events on
 * each write, and that the registry of assets with ids keeps those ids unique. The fixture gives
 * each test an empty in-memory store. Make fills in the fields and then runs the deserialization
 * hook, which is the point where an id is registered, generated or replaced. The last test loads
 * the game's real money asset to pin the id that players' saved amounts depend on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/prefs/prefs.h"
#include "game/flow/currency.h"

namespace {

using engine::LogCapture;
using engine::LogType;
using StorageYard::Currency;

// Accepts only lowercase hex in groups of 8-4-4-4-12. regex_match must cover the whole string, so
// extra characters at either end fail.
bool IsGuid(const std::string& s) {
    static const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    return std::regex_match(s, form);
}

class CurrencyTest : public ::testing::Test {
protected:
    CurrencyTest() { engine::Prefs::SetStore(std::make_shared<engine::MemoryPrefsStore>()); }
    ~CurrencyTest() override {
        // Assets go first, while the store they read and write is still in place.
        engine::Assets::Clear();
        engine::Prefs::SetStore(nullptr);
    }
    // An asset registered the way the asset system does it.
    Currency* Make(const std::string& name, const std::string& id, float start) {
        auto c = std::make_unique<Currency>();
        c->internalId = id;
        c->startValue = start;
        // Has to follow the assignments above, since the hook works on the id it finds in the
        // field.
        c->OnAfterDeserialize();
        // The asset system takes ownership. The returned pointer is good only until Assets::Clear.
        return static_cast<Currency*>(engine::Assets::Add(name, std::move(c)));
    }
};

TEST_F(CurrencyTest, ReadsTheStartValueUntilAValueIsStoredUnderItsId) {
    Currency* money = Make("Money", "0c9f1e2a-3b4c-4d5e-8f60-718293a4b5c6", 100);
    EXPECT_EQ(money->Value(), 100.0f);
    EXPECT_TRUE(money->HasEnough(100));
    EXPECT_FALSE(money->HasKey());

    money->SetValue(42.5f);
    // Read from the store directly, to show that the id itself is the key, with nothing added to
    // it.
    EXPECT_EQ(engine::Prefs::GetFloat("0c9f1e2a-3b4c-4d5e-8f60-718293a4b5c6"), 42.5f);
    EXPECT_TRUE(money->HasEnough(42.5f));
    EXPECT_FALSE(money->HasEnough(42.51f));
    EXPECT_EQ(static_cast<float>(*money), 42.5f);

    int events = 0;
    money->OnValueChanged.Add([&](float) { ++events; });
    money->Reset();
    // The start value shows again because the stored one is gone, not because 100 was written.
    EXPECT_EQ(money->Value(), 100.0f);
    EXPECT_EQ(events, 0) << "forgetting the value raises nothing";
}

TEST_F(CurrencyTest, EveryWriteRaisesBothEventsInOrder) {
    Currency* money = Make("Money", "", 10);
    std::vector<std::string> seen;
    money->OnValueChanged.Add(
        [&](float v) { seen.push_back("value " + std::to_string(static_cast<int>(v))); });
    money->OnValueChanged2.Add([&](float p, float v) {
        seen.push_back(std::to_string(static_cast<int>(p)) + "->" + std::to_string(static_cast<int>(v)));
    });
    money->Spend(25);
    money->Gain(5);
    // Writes the amount it already has: both events still fire, as "value -10" and "-10->-10".
    // Listeners cannot take an event as proof of a change.
    money->SetValue(-10);
    // 10 - 25 = -15, then -15 + 5 = -10. Spending more than there is goes through, so callers have
    // to ask HasEnough first.
    EXPECT_EQ(money->Value(), -10.0f) << "not clamped";
    EXPECT_EQ(seen, (std::vector<std::string>{"value -15", "10->-15", "value -10", "-15->-10", "value -10",
                                              "-10->-10"}));
}

TEST_F(CurrencyTest, IdsAreGeneratedOnceAndCopiesGetTheirOwn) {
    // A fixed clock makes the creation time predictable. It lives on the stack, so it is
    // uninstalled as soon as the asset has read it.
    engine::ManualClock clock(1'767'225'600'000, 120);  // 2026-01-01 00:00 UTC, two hours ahead
    engine::Clock::Install(&clock);
    Currency* fresh = Make("Fresh", "", 0);
    engine::Clock::Install(nullptr);
    EXPECT_TRUE(IsGuid(fresh->InternalID())) << fresh->InternalID();
    // Ticks count ten million to the second, and the time kept is local: two hours add
    // 72,000,000,000 ticks to the UTC value.
    EXPECT_EQ(fresh->createdAtTicks, 639'028'224'000'000'000 + 2LL * 3600 * 10'000'000);
    const std::string id = fresh->InternalID();
    fresh->OnBeforeSerialize();
    fresh->OnEnable();
    EXPECT_EQ(fresh->InternalID(), id) << "later hooks find it registered and change nothing";

    const std::string shared = "5a5a5a5a-0000-4000-8000-000000000001";
    Currency* first = Make("First", shared, 0);
    // The first asset to register an id keeps it; a later one with the same id is taken for a copy
    // and gets a new one. The order of these two calls decides which is which.
    Currency* copy = Make("Copy", shared, 0);
    EXPECT_EQ(first->InternalID(), shared);
    EXPECT_NE(copy->InternalID(), shared);
    EXPECT_TRUE(IsGuid(copy->InternalID()));
    EXPECT_EQ(DrovaneTools::AssetWithId::FindById(shared), first);
    EXPECT_EQ(DrovaneTools::AssetWithId::FindById(copy->InternalID()), copy);
}

TEST_F(CurrencyTest, RegistryLogsAndRepairsAChangedIdAndForgetsDestroyedAssets) {
    Currency* money = Make("Money", "11111111-2222-4333-8444-555555555555", 0);
    // Changes the field behind the registry's back, so the two disagree until the next hook runs.
    money->internalId = "edited";
    LogCapture log;
    money->OnBeforeSerialize();
    EXPECT_EQ(log.Messages(LogType::Error),
              std::vector<std::string>{"Inconsistency: Money edited / 11111111-2222-4333-8444-555555555555"});
    EXPECT_EQ(money->InternalID(), "11111111-2222-4333-8444-555555555555") << "the registered id wins";

    log.Clear();
    // Destroying a registered asset logs a warning and removes its entry, so a later lookup gives
    // null and not a dangling pointer.
    engine::Assets::Clear();
    EXPECT_EQ(log.Messages(LogType::Warning),
              std::vector<std::string>{"Unexpected object destroyed. 11111111-2222-4333-8444-555555555555"});
    EXPECT_EQ(DrovaneTools::AssetWithId::FindById("11111111-2222-4333-8444-555555555555"), nullptr);
    EXPECT_TRUE(DrovaneTools::AssetWithId::ObjectToString().empty());
}

TEST_F(CurrencyTest, TheGamesMoneyAssetCarriesItsSavedId) {
    engine::Assets::SetFolder("");
    Currency* money = engine::Assets::Load<Currency>("Money");
    ASSERT_NE(money, nullptr);
    // Changing this id in the asset would cut players off from their stored money, as it is the
    // preference key.
    EXPECT_EQ(money->InternalID(), "3f6d2a9c-81b4-4e27-9c5a-d1e07b42a6f3");
    EXPECT_GT(money->startValue, 0.0f);
    money->Gain(1);
    // Nothing was stored yet, so the gain builds on the start value and the sum is what gets
    // saved.
    EXPECT_EQ(engine::Prefs::GetFloat("3f6d2a9c-81b4-4e27-9c5a-d1e07b42a6f3"), money->startValue + 1);
}

}  // namespace
