/*
 * Drives the static Bank interface through a fixture that owns a world, a temporary folder and
 * three currencies, and checks balances, events and the text of the save file together. A test
 * usually adds a bank, changes a balance with Gain, Spend or TryBuyPrices, then reads it back from
 * memory and from disk. Balances are saved by position: coins 0, gems 1, keys 2. The Bank's state
 * is static, so a restart is played by replacing the world and calling ResetStatics before a new
 * bank is added. The later tests cover initialisation callbacks and the objects that show a
 * currency.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "bank_fixture.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/assets.h"
#include "engine/platform/data_folder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "support/child_processes.h"
#include "support/temp_dir.h"
#include "toolkit/bank/bank.h"
#include "toolkit/effects/collectible.h"

namespace DrovaneTools::Bank {
namespace {

using engine::Vector3;

using BankTest = BankFixture;

TEST_F(BankTest, AFreshInstallStartsAtZeroAndAGainIsSavedAtItsPosition) {
    AddBank();
    EXPECT_TRUE(Bank::IsInitialized());
    EXPECT_EQ(Bank::GetCurrencies().size(), 3u);
    EXPECT_EQ(Bank::GetCurrencyAmount(keys()), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.File("bankSave.save"))) << "nothing written before a change";

    EXPECT_TRUE(Bank::Gain(keys(), 5, Vector3::zero));
    // Keys sit at position 2, so writing them also fills the two places before them with zeros.
    EXPECT_EQ(SaveFile(), R"({"currencies":[0,0,5]})");
    EXPECT_EQ(Bank::GetCurrencyAmount(keys()), 5);
    EXPECT_EQ(Bank::GetCurrencyAmount(coins()), 0);
}

TEST_F(BankTest, SpendingMoreThanTheBalanceStoresZeroAndReportsTheRequestedAmount) {
    AddBank();
    ASSERT_TRUE(Bank::Gain(gems(), 4, Vector3::zero));
    std::vector<int> own;
    std::vector<std::tuple<CurrencyData*, int, Vector3>> all;
    gems()->onChanged.Add([&](int amount) { own.push_back(amount); });
    Bank::onChanged.Add([&](CurrencyData& c, int amount, Vector3 at) { all.emplace_back(&c, amount, at); });

    // With 4 gems and a price of 10 the balance stops at 0, not -6. Both events still report the
    // full 10: the currency's own event as a signed change of -10, the static one as the positive
    // amount passed in.
    EXPECT_TRUE(Bank::Spend(gems(), 10, {1, 2, 3}));
    EXPECT_EQ(Bank::GetCurrencyAmount(gems()), 0);
    EXPECT_EQ(SaveFile(), R"({"currencies":[0,0]})") << "the list grows only to the position written";
    EXPECT_EQ(own, std::vector<int>{-10});
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(std::get<0>(all[0]), gems());
    EXPECT_EQ(std::get<1>(all[0]), 10) << "the static event carries the amount as it was asked";
    EXPECT_EQ(std::get<2>(all[0]), Vector3(1, 2, 3));

    // A negative gain lowers the balance without a floor; a negative spend raises it.
    EXPECT_TRUE(Bank::Gain(gems(), -3, Vector3::zero));
    EXPECT_EQ(Bank::GetCurrencyAmount(gems()), -3);
    EXPECT_TRUE(Bank::Spend(gems(), -5, Vector3::zero));
    EXPECT_EQ(Bank::GetCurrencyAmount(gems()), 2);

    // Sums past the int range stop at its ends rather than wrapping to the other sign.
    Bank::Gain(coins(), INT32_MAX, Vector3::zero);
    Bank::Gain(coins(), INT32_MAX, Vector3::zero);
    EXPECT_EQ(Bank::GetCurrencyAmount(coins()), INT32_MAX);
    // INT32_MIN has no positive counterpart in an int, so subtracting it must not go through a
    // plain negation. The balance is already at the top and has to stay there.
    Bank::Spend(coins(), INT32_MIN, Vector3::zero);
    EXPECT_EQ(Bank::GetCurrencyAmount(coins()), INT32_MAX);
    Bank::Spend(coins(), INT32_MAX, Vector3::zero);
    EXPECT_EQ(Bank::GetCurrencyAmount(coins()), 0);
}

TEST_F(BankTest, ListenersSeeTheBalanceAlreadyOnDisk) {
    AddBank();
    std::vector<std::string> seen;
    // The listener reads the balance and the file from inside the event, so a save made after the
    // event would show up here as the older text.
    coins()->onChanged.Add(
        [&](int) { seen.push_back(std::to_string(Bank::GetCurrencyAmount(coins())) + " " + SaveFile()); });
    Bank::Gain(coins(), 7, Vector3::zero);
    Bank::Spend(coins(), 2, Vector3::zero);
    EXPECT_EQ(seen, (std::vector<std::string>{R"(7 {"currencies":[7]})", R"(5 {"currencies":[5]})"}));
}

TEST_F(BankTest, PricesAreCheckedOneByOneAndBoughtTogether) {
    AddBank();
    Bank::Gain(coins(), 10, Vector3::zero);
    // Each 6 is compared with the full balance of 10, so both pass alone though they total 12.
    // Paying takes 10 to 4, and the second 6 then stops at 0.
    const std::vector<Bank::Price> twoSixes{{coins(), 6}, {coins(), 6}};
    EXPECT_TRUE(Bank::CanBuyPrices(twoSixes)) << "prices of one currency are not added up";
    EXPECT_TRUE(Bank::TryBuyPrices(twoSixes));
    EXPECT_EQ(Bank::GetCurrencyAmount(coins()), 0);

    Bank::Gain(gems(), 3, Vector3::zero);
    const std::string before = SaveFile();
    int events = 0;
    gems()->onChanged.Add([&](int) { ++events; });
    Bank::onChanged.Add([&](CurrencyData&, int, Vector3) { ++events; });
    EXPECT_FALSE(Bank::TryBuyPrice({gems(), 4}));
    // One gem is affordable but coins are at 0. The unchanged gem balance, file and event count
    // show that the check covers the whole list before anything is paid.
    EXPECT_FALSE(Bank::TryBuyPrices({{gems(), 1}, {coins(), 1}})) << "one unaffordable price stops all";
    EXPECT_EQ(Bank::GetCurrencyAmount(gems()), 3);
    EXPECT_EQ(SaveFile(), before);
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(Bank::CanBuyPrice({gems(), 3}));
    EXPECT_TRUE(Bank::CanBuyPrices({})) << "nothing to pay";
}

TEST_F(BankTest, ACurrencyOutsideTheBankIsNeverTouched) {
    AddBank();
    CurrencyData stranger;
    // The outputs start at values that a failed lookup must overwrite, 7 here and a real currency
    // below, so leaving them untouched would fail the test.
    int index = 7;
    EXPECT_FALSE(Bank::TryGetCurrencyIndex(&stranger, index));
    EXPECT_EQ(index, -1);
    CurrencyData* found = coins();
    EXPECT_FALSE(Bank::TryGetCurrency(&stranger, found));
    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(Bank::Gain(&stranger, 5, Vector3::zero));
    EXPECT_FALSE(Bank::Spend(&stranger, 5, Vector3::zero));
    EXPECT_EQ(Bank::GetCurrencyAmount(&stranger), 0);
    // An unknown currency reads as 0 and 0 would cover a price of 0, so the refusal has to come
    // from the currency not being in the bank.
    EXPECT_FALSE(Bank::Enough(&stranger, 0));
    EXPECT_FALSE(Bank::CanBuyPrice({&stranger, 0}));
    EXPECT_EQ(Bank::CreateCurrencyInstance(&stranger, Vector3::zero), nullptr);
    EXPECT_EQ(Bank::CreateCollectibleCurrency(&stranger, 1, Vector3::zero), nullptr);
    bool called = false;
    Bank::CurrencyJumpAnimation(&stranger, Vector3::zero, Vector3::one, [&] { called = true; });
    // 80 ticks of 0.02 s make 1.6 s, longer than the longest jump of 1 s, so a callback that was
    // merely late would still be caught.
    for (int i = 0; i < 80; ++i)
        world->Tick(0.02f);
    EXPECT_FALSE(called);
    EXPECT_FALSE(std::filesystem::exists(dir.File("bankSave.save")));
}

TEST_F(BankTest, BalancesSurviveARestartAndABrokenFileIsKeptAside) {
    AddBank();
    Bank::Gain(coins(), 12, Vector3::zero);
    Bank::Gain(keys(), 2, Vector3::zero);

    world.reset();
    world = std::make_unique<engine::World>();
    // Without this the balances could still come from memory. Clearing them first means that the
    // 12 and 2 read below must come from the file.
    Bank::ResetStatics();
    EXPECT_EQ(Bank::GetCurrencyAmount(coins()), 0) << "nothing before a bank initialises";
    AddBank();
    EXPECT_EQ(Bank::GetCurrencyAmount(coins()), 12);
    EXPECT_EQ(Bank::GetCurrencyAmount(keys()), 2);

    // The text breaks off after its first number. Loading must give 0 for coins rather than the 1
    // that could be read before the break.
    const std::string broken = dir.Write("bankSave.save", R"({"currencies":[1,)");
    world.reset();
    world = std::make_unique<engine::World>();
    Bank::ResetStatics();
    engine::LogCapture log;
    AddBank();
    EXPECT_EQ(Bank::GetCurrencyAmount(coins()), 0);
    EXPECT_TRUE(log.Contains("[Save] Error, fail to load file at " + broken));
    Bank::Gain(gems(), 1, Vector3::zero);
    // Gems are at position 1 and coins count as 0, so nothing from the broken text has leaked into
    // the new save.
    EXPECT_EQ(SaveFile(), R"({"currencies":[0,1]})");
    EXPECT_EQ(dir.Read("bankSave.save.corrupt-1"), R"({"currencies":[1,)") << "what it held is kept";
}

TEST_F(BankTest, AChangeThatCannotBeSavedDoesNotHappen) {
    AddBank();
    Bank::Gain(coins(), 3, Vector3::zero);
    // A folder where the file belongs: the save's rename fails.
    std::filesystem::remove(dir.File("bankSave.save"));
    // The file has to be removed first, because a folder cannot be created where a regular file
    // stands. Renaming a file onto a folder then fails.
    std::filesystem::create_directories(dir.File("bankSave.save/inside"));
    int events = 0;
    coins()->onChanged.Add([&](int) { ++events; });
    engine::LogCapture log;
    EXPECT_FALSE(Bank::Gain(coins(), 4, Vector3::zero));
    EXPECT_FALSE(Bank::Spend(coins(), 1, Vector3::zero));
    EXPECT_EQ(Bank::GetCurrencyAmount(coins()), 3);
    EXPECT_EQ(events, 0) << "no one hears of a balance that is not saved";
    // Two refused changes, one gain and one spend, must each leave at least one error in the log.
    EXPECT_GE(log.Count(engine::LogType::Error), 2u);
}

TEST_F(BankTest, AKillDuringGainsLeavesTheLastAcknowledgedBalance) {
    SY_SKIP_WITHOUT_CHILD_PROCESSES();
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    // The fork comes before any bank exists, so the parent holds no balances of its own and later
    // has to learn them from the file. Both processes use the same save folder.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(acks[0]);
        AddBank();
        // The acknowledgement is the event: it comes only after the file holds the balance.
        coins()->onChanged.Add([&](int) {
            const int balance = Bank::GetCurrencyAmount(coins());
            // The child leaves through _exit, which skips the exit handlers and static destructors
            // copied from the parent. Codes 3 and 4 tell a failed gain from a failed write in the
            // message printed below.
            if (write(acks[1], &balance, sizeof balance) != sizeof balance) _exit(4);
        });
        for (;;)
            if (!Bank::Gain(coins(), 1, Vector3::zero)) _exit(3);
    }
    // The parent must give up its own write end. While it stayed open, the draining read further
    // down would never reach end of file and would block.
    close(acks[1]);
    int last = 0, got = 0, balance = 0;
    // Waiting for 200 acknowledgements puts the kill in the middle of steady saving. The loop also
    // ends early if the child exits, because the pipe then closes.
    while (got < 200 && read(acks[0], &balance, sizeof balance) == sizeof balance) {
        last = balance;
        ++got;
    }
    kill(child, SIGKILL);
    int status = 0;
    // Once the child is reaped its write end is closed too, so the drain gets the values still in
    // the pipe and then end of file.
    waitpid(child, &status, 0);
    // Drain what was acknowledged before the kill landed.
    while (read(acks[0], &balance, sizeof balance) == sizeof balance)
        last = balance;
    close(acks[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << WEXITSTATUS(status);
    ASSERT_EQ(got, 200);

    Bank::ResetStatics();
    AddBank();
    const int stored = Bank::GetCurrencyAmount(coins());
    // The kill can land between a save and its acknowledgement. If 250 was the last value heard,
    // the file may hold 250 or 251, but not 249 and not 252.
    EXPECT_GE(stored, last) << "an acknowledged gain was lost";
    EXPECT_LE(stored, last + 1) << "at most the gain in flight went to disk unacknowledged";
}

TEST_F(BankTest, WaitingActionsRunAtEveryInitialisationInOrder) {
    std::vector<std::string> calls;
    // An empty action is accepted and leaves no trace: the lists checked below hold just the two
    // real ones.
    Bank::OnInitialized({});
    Bank::OnInitialized([&] { calls.push_back("first " + std::to_string(Bank::GetCurrencies().size())); });
    Bank::OnInitialized([&] { calls.push_back("second"); });
    EXPECT_TRUE(calls.empty());
    AddBank();
    EXPECT_EQ(calls, (std::vector<std::string>{"first 3", "second"})) << "currencies ready for them";
    // With a bank already initialised the action runs at once. It is not kept for later, as the
    // list after the second bank lacks it.
    Bank::OnInitialized([&] { calls.push_back("now"); });
    EXPECT_EQ(calls.back(), "now");
    calls.clear();
    AddBank();
    EXPECT_EQ(calls, (std::vector<std::string>{"first 3", "second"})) << "a second bank runs them again";
}

TEST_F(BankTest, ACurrencyShowsAsItsTemplateOrAsACubeInItsColour) {
    AddBank();
    coins()->color = engine::Color(1, 0.8f, 0, 1);
    engine::SceneObject* cube = Bank::CreateCurrencyInstance(coins(), {1, 0, 2});
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->transform()->position(), Vector3(1, 0, 2));
    EXPECT_EQ(cube->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f));
    auto* renderer = cube->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->HasPropertyBlock());
    // The colour is set through the renderer's property block, so the test looks there for it.
    EXPECT_EQ(renderer->propertyBlock()->GetColor("_BaseColor"), coins()->color);
    for (const auto& component : cube->components())
        EXPECT_TRUE(dynamic_cast<engine::MeshRenderer*>(component.get()) ||
                    dynamic_cast<engine::Transform*>(component.get()))
            << "nothing but its look: no collider";

    gems()->currencyTemplate = engine::Assets::AddTemplate("Gem", {{"name", "Gem"}});
    engine::SceneObject* gem = Bank::CreateCurrencyInstance(gems(), {0, 1, 0});
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->GetName(), "Gem");
    EXPECT_EQ(gem->transform()->position(), Vector3(0, 1, 0));
}

TEST_F(BankTest, TheJumpAnimationLandsRemovesItsInstanceAndThenCallsBack) {
    AddBank();
    // A fixed seed makes the random duration and height of the jump the same on each run.
    engine::Random::InitState(7);
    bool noTemplateCalled = false;
    Bank::CurrencyJumpAnimation(coins(), Vector3::zero, Vector3::one, [&] { noTemplateCalled = true; });
    keys()->currencyTemplate = engine::Assets::AddTemplate("Key", {{"name", "Key"}});
    int calls = 0;
    Bank::CurrencyJumpAnimation(keys(), {0, 0, 0}, {4, 0, 0}, [&] { ++calls; });
    float highest = 0;
    // The instance exists as soon as the call returns, before any tick. The reference made from it
    // below can be tested after the object is destroyed, which the bare pointer cannot.
    engine::SceneObject* flying = world->FindObject("Key");
    ASSERT_NE(flying, nullptr);
    engine::Ref<engine::SceneObject> ref(flying);
    float t = 0;
    // The 2 s limit ends the loop if the callback does not come, so the test fails on the count
    // instead of hanging.
    while (calls == 0 && t < 2.0f) {
        world->Tick(0.02f);
        t += 0.02f;
        if (ref) highest = std::max(highest, ref->transform()->position().y);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ref) << "the instance is gone once it landed";
    EXPECT_GE(t, 0.5f - 1e-3f);
    EXPECT_LE(t, 1.0f + 0.05f) << "a duration from 0.5 to 1 s";
    // Height is sampled once per 0.02 s tick, so the peak may fall between two samples. The lower
    // limit is therefore 0.9 rather than the full 1.
    EXPECT_GE(highest, 0.9f) << "a jump of 1 to 3 units";
    EXPECT_LE(highest, 3.0f);
    EXPECT_FALSE(noTemplateCalled) << "a currency without a template does nothing";
}

}  // namespace
}  // namespace DrovaneTools::Bank
