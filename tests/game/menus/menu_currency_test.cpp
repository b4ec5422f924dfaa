/*
 * Drives the money counter from outside: a test sets the Currency, steps the World by small fixed
 * times and reads the label's text. The fixture owns the World and registers the Currency as an
 * asset, and the counter listens to that Currency for changes. The World therefore has to end
 * before the assets are cleared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/data/assets.h"
#include "engine/data/reflection_json.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/flow/currency.h"
#include "game/menus/menu_currency.h"
#include "toolkit/menu_manager/menu_manager.h"

namespace {

using StorageYard::Currency;
using StorageYard::Menus::MenuCurrency;

class MenuCurrencyTest : public ::testing::Test {
protected:
    // The memory store is in place before the Currency is set up, so no test reads or writes real
    // preferences. Assets takes over ownership of the Currency; `money` is a plain pointer that is
    // good until Assets::Clear.
    MenuCurrencyTest() {
        engine::Prefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
        auto c = std::make_unique<Currency>();
        c->internalId = "7d1f0c55-5c1e-4a8e-9a57-0b7c3f2d9e11";
        c->OnAfterDeserialize();
        money = static_cast<Currency*>(engine::Assets::Add("TestMoney", std::move(c)));
    }
    // Members are destroyed only after this body, so the World is reset by hand first. A counter
    // removes itself from OnValueChanged when it is destroyed, and the Currency must still exist
    // then.
    ~MenuCurrencyTest() override {
        world.reset();
        engine::Assets::Clear();
        engine::Prefs::SetStore(nullptr);
    }

    // A shown counter; its first frame has run.
    MenuCurrency* MakeCounter() {
        engine::SceneObject* object = world->CreateObject("MenuCurrency");
        object->AddComponent<engine::Canvas>();
        engine::SceneObject* label = world->CreateObject("Amount", object->transform());
        text = label->AddComponent<engine::Text>();
        MenuCurrency* menu = object->AddComponent<MenuCurrency>();
        // The currency, the label and the start flag are assigned before Initialize, so the menu
        // is complete when it starts.
        menu->currency = money;
        menu->currencyText = text;
        menu->basics.ShowAtStart = true;
        menu->Initialize();
        // A zero-length frame runs the first update without moving time on.
        world->Tick(0.0f);
        return menu;
    }
    // The small slack keeps rounding in the summed time from adding a frame: Run(0.1f) gives two
    // ticks of 0.05 s, at t = 0 and t = 0.05, and stops near 0.1.
    void Run(float seconds, float dt = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt)
            world->Tick(dt);
    }

    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    Currency* money = nullptr;
    engine::Text* text = nullptr;
};

TEST_F(MenuCurrencyTest, CountsToTheNewValueOverHalfASecond) {
    MakeCounter();
    EXPECT_EQ(text->text, "0");
    money->SetValue(150);
    std::set<std::string> seen;
    for (int i = 0; i < 9; ++i) {  // 0.45 s
        world->Tick(0.05f);
        seen.insert(text->text);
    }
    EXPECT_NE(text->text, "150") << "still counting";
    // The set holds distinct texts only, so a label that jumped once or stood still would fail
    // here.
    EXPECT_GT(seen.size(), 3u) << "intermediate whole numbers are shown";
    for (const std::string& s : seen)
        EXPECT_EQ(s.find('.'), std::string::npos) << s;
    // Two more ticks bring the total to 0.55 s, past the end of the half-second count.
    Run(0.1f);
    EXPECT_EQ(text->text, "150");
}

TEST_F(MenuCurrencyTest, AChangeDuringACountStartsFromTheNumberOnScreen) {
    MenuCurrency* counter = MakeCounter();
    money->SetValue(100);
    Run(0.2f);
    const std::string onScreen = text->text;
    const int shown = std::stoi(onScreen);
    // The count must be strictly between its ends here, or the checks below could not tell the
    // number on screen from the old target of 100.
    ASSERT_GT(shown, 0);
    ASSERT_LT(shown, 100);
    money->SetValue(40);
    // No time passes in this frame, so DisplayedMoney is still the new count's starting point, and
    // it is the whole number that was shown.
    world->Tick(0.0f);
    EXPECT_EQ(counter->DisplayedMoney(), static_cast<float>(shown)) << "not from the previous target";
    Run(0.1f);
    const int midway = std::stoi(text->text);
    EXPECT_LT(midway, shown) << "counting down from the number that was on screen";
    EXPECT_GT(midway, 40);
    Run(0.4f);
    EXPECT_EQ(text->text, "40");
    Run(0.5f);
    EXPECT_EQ(text->text, "40");
}

TEST_F(MenuCurrencyTest, ShowsWholeNumbersTruncatedTowardZero) {
    struct Row {
        float money;
        const char* shown;
    };
    // Floats near 3e10 are 2048 apart, so 3e10f really is 30000001024 and prints so. -0.5 loses
    // its minus sign together with its fraction, and 1e30 is held at the largest signed 64-bit
    // value.
    for (const Row& row : {Row{99.9f, "99"}, Row{-0.5f, "0"}, Row{-12.7f, "-12"}, Row{0.0f, "0"},
                           Row{123456.0f, "123456"}, Row{3e10f, "30000001024"}, Row{-3e10f, "-30000001024"},
                           Row{1e30f, "9223372036854775807"}}) {
        SCOPED_TRACE(row.money);
        EXPECT_EQ(MenuCurrency::Format(row.money), row.shown);
    }
    // Set before the counter exists: the first frame shows the amount at once instead of counting
    // up from 0.
    money->SetValue(99.9f);
    MakeCounter();
    EXPECT_EQ(text->text, "99") << "at its first frame";
    money->SetValue(-0.5f);
    Run(0.6f);
    EXPECT_EQ(text->text, "0");
}

// Money past the int range (long play) is counted and shown to the credit, and a count ends on
// exactly the money held; every gain pops the counter, a loss does not.
TEST_F(MenuCurrencyTest, LongAmountsAreCountedInFullAndGainsPop) {
    MenuCurrency* counter = MakeCounter();
    auto* pop = counter->sceneObject()->AddComponent<DrovaneTools::Effects::SizeAnimation>();
    pop->loop = false;
    counter->gainPop = pop;
    struct Step {
        float money;
        bool pops;
    };
    // Floats near 9.88e9 are 1024 apart and near 3e9 256 apart, so adding 4096 or 512 is a real
    // gain. The repeated 3000000000 is no change and must not pop.
    for (const Step step : {Step{9876543210.0f, true}, Step{9876543210.0f + 4096.0f, true},
                            Step{3000000000.0f, false}, Step{3000000000.0f, false}, Step{3000000512.0f, true}}) {
        SCOPED_TRACE(step.money);
        // Ends the pop of the step before, so IsPlaying below tells only what this SetValue did.
        // No frame runs in between: the pop starts within SetValue itself.
        pop->Stop();
        money->SetValue(step.money);
        EXPECT_EQ(pop->IsPlaying(), step.pops);
        Run(0.25f);
        // Skipped when the label already shows the target, as in the step that repeats the amount.
        if (text->text != MenuCurrency::Format(step.money)) {
            const long long midway = std::stoll(text->text);
            EXPECT_GT(midway, 0) << "counting through the billions, not wrapping";
        }
        Run(0.3f);
        EXPECT_EQ(text->text, MenuCurrency::Format(step.money));
        EXPECT_EQ(counter->DisplayedMoney(), static_cast<double>(step.money));
    }
}

TEST_F(MenuCurrencyTest, ADestroyedCounterNoLongerListens) {
    MenuCurrency* counter = MakeCounter();
    EXPECT_EQ(money->OnValueChanged.Count(), 1u);
    money->SetValue(10);
    world->Destroy(counter->sceneObject());
    // The listener is counted after a frame, once the destruction has gone through.
    world->Tick(0.05f);
    EXPECT_EQ(money->OnValueChanged.Count(), 0u);
    money->SetValue(20);  // would reach a destroyed menu if it still listened
    Run(0.6f);
}

TEST_F(MenuCurrencyTest, InstanceIsTheLiveCounterOrOneMadeByTheManager) {
    EXPECT_EQ(MenuCurrency::Instance(), nullptr) << "no manager, no counter";
    MenuCurrency* counter = MakeCounter();
    EXPECT_EQ(MenuCurrency::Instance(), counter);
    world->Destroy(counter->sceneObject());
    world->Tick(0.0f);

    // The currency field names the asset that the fixture registered as TestMoney.
    engine::Assets::AddTemplate(
        "menus/TestCurrency",
        {{"name", "MenuCurrency"},
         {"components",
          engine::Json::array({{{"type", "MenuCurrency"}, {"fields", {{"currency", "TestMoney"}}}}})}});
    // On the heap so that it can be ended in mid-test: it stays open until the manager has its
    // template list, and is deleted before Instance asks for a counter.
    engine::World::ConstructionScope* scope = new engine::World::ConstructionScope(*world);
    auto* manager = world->CreateObject("Menus")->AddComponent<DrovaneTools::Menus::MenuManager>();
    manager->_menusTemplates = {engine::Assets::LoadTemplate("menus/TestCurrency")};
    delete scope;
    MenuCurrency* made = MenuCurrency::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform()->parent(), manager->transform());
    // A second call finds the counter already made; the list size below confirms that no other was
    // added.
    EXPECT_EQ(MenuCurrency::Instance(), made);
    EXPECT_EQ(manager->MenusAsList().size(), 1u);
}

}  // namespace
