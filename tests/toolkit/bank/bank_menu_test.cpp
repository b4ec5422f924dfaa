/*
 * Tests how balances reach the screen, first in a single counter and then in a menu with one
 * counter per currency. CurrencyUITest calls the counter's Set directly and ticks the world to
 * watch the number and colour move. BankMenuTest goes through the bank: a gain or spend changes a
 * currency, whose onChanged event refreshes its entry. Bank and menu are brought up in either
 * order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "bank_fixture.h"
#include "engine/core/time.h"
#include "engine/scene/transform.h"
#include "engine/ui/text.h"
#include "toolkit/bank/bank_menu.h"
#include "toolkit/bank/currency_ui.h"
#include "toolkit/menu_manager/menu_manager.h"

namespace DrovaneTools::Bank {
namespace {

using engine::Color;

class CurrencyUITest : public ::testing::Test {
protected:
    CurrencyUITest() {
        // The label and its colour are assigned while the scope is open; the first test relies on
        // the counter having picked up that colour as its standard one.
        engine::World::ConstructionScope scope(world);
        engine::SceneObject* root = world.CreateObject("Counter");
        label = world.CreateObject("Label", root->transform())->AddComponent<engine::Text>();
        label->color = Color(0.9f, 0.9f, 0.9f, 1);
        ui = root->AddComponent<CurrencyUI>();
        ui->text = label;
        ui->positive = Color(0, 1, 0, 1);
        ui->negative = Color(1, 0, 0, 1);
        ui->colorPulseDuration = 0.5f;
        ui->speed = 5;
    }
    engine::World world;
    engine::Text* label = nullptr;
    CurrencyUI* ui = nullptr;
};

TEST_F(CurrencyUITest, AnEqualValuePulsesNegativeAndTheNumberRunsToTheTarget) {
    EXPECT_EQ(ui->standard, Color(0.9f, 0.9f, 0.9f, 1)) << "the text's own colour, found at creation";
    // With true the number jumps to the value at once; with false, as below, only the target moves
    // and the ticks carry the number there.
    ui->Set(5, true);
    EXPECT_EQ(ui->currentValue, 5.0f);
    EXPECT_EQ(ui->pulseColor, ui->positive) << "above the target 0";
    ui->Set(5, false);
    EXPECT_EQ(ui->pulseColor, ui->negative) << "an equal value counts as negative";
    EXPECT_EQ(label->color, ui->negative);
    ui->Set(9, false);
    EXPECT_EQ(ui->pulseColor, ui->positive);
    EXPECT_EQ(ui->currentValue, 5.0f) << "no teleport";

    std::vector<float> shown;
    // Forty ticks of 0.05 s make 2 s, four times the 0.5 s pulse, so both the fade and the run to
    // 9 can finish.
    for (int i = 0; i < 40; ++i) {
        world.Tick(0.05f);
        shown.push_back(ui->currentValue);
    }
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_GE(shown[i], shown[i - 1]) << "frame " << i;
    EXPECT_GT(shown[0], 5.0f);
    EXPECT_LT(shown[0], 9.0f) << "a step, not a jump";
    EXPECT_NEAR(shown.back(), 9.0f, 0.01f);
    EXPECT_EQ(label->text, "9");
    EXPECT_EQ(label->color, ui->standard) << "the pulse faded back";
    EXPECT_FALSE(ui->colorPulsing);
}

TEST_F(CurrencyUITest, ThePulseFadesFromItsColourBackToTheStandardOne) {
    ui->Set(3, false);  // above 0: positive
    world.Tick(0.125f);
    // Timer 0.5 - 0.125 of 0.5: three quarters of the way still at the pulse colour.
    EXPECT_NEAR(label->color.g, 0.9f + (1.0f - 0.9f) * 0.75f, 1e-3f);
    // The pulse colour has no red, so only the standard colour's quarter is left: 0.9 * 0.25 =
    // 0.225. Green is expected at 0.9 + 0.1 * 0.75 = 0.975.
    EXPECT_NEAR(label->color.r, 0.9f * 0.25f, 1e-3f);
    EXPECT_TRUE(ui->colorPulsing);
}

// A bank, a menu manager and a bank menu whose entries come from a small template.
class BankMenuTest : public BankFixture {
protected:
    BankMenuTest() {
        // The CurrencyUI fields refer to the children by name, so renaming Label or Icon means
        // changing the field with it.
        engine::Assets::AddTemplate(
            "BankEntry",
            {{"name", "Entry"},
             {"components", engine::Json::array({{{"type", "CurrencyUI"},
                                                  {"fields", {{"text", "Label"}, {"icon", "Icon"}}}}})},
             {"children", engine::Json::array({{{"name", "Icon"}, {"components", {{{"type", "Image"}}}}},
                                               {{"name", "Label"}, {"components", {{{"type", "Text"}}}}}})}});
        engine::World::ConstructionScope scope(*world);
        engine::SceneObject* root = world->CreateObject("Menus");
        engine::SceneObject* object = world->CreateObject("Bank menu", root->transform());
        menu = object->AddComponent<Menus::BankMenu>();
        menu->entryTemplate = engine::Assets::LoadTemplate("BankEntry");
        menu->holder = world->CreateObject("Holder", object->transform())->transform();
        root->AddComponent<Menus::MenuManager>();
    }
    std::vector<int> Targets() const {
        std::vector<int> out;
        // An entry that is gone shows as -1, which none of the expected lists contains.
        for (const auto& e : menu->entities)
            out.push_back(e ? static_cast<int>(e->targetValue) : -1);
        return out;
    }
    Menus::BankMenu* menu = nullptr;
};

TEST_F(BankMenuTest, ShownBeforeTheBankItIsBuiltAtInitialisation) {
    // Without a bank there are no currencies to list, so showing builds nothing. AddBank then has
    // to fill the open menu without a second show.
    menu->ShowImmediately();
    EXPECT_TRUE(menu->entities.empty());
    // Set before AddBank, because the entries are built during that call.
    coins()->icon = "ui/bank/coin.png";
    AddBank();
    ASSERT_EQ(menu->entities.size(), 3u);
    EXPECT_EQ(menu->entities[0]->transform()->parent(), menu->holder.Get());
    EXPECT_EQ(menu->entities[0]->icon->sprite, "ui/bank/coin.png");
    EXPECT_EQ(Targets(), (std::vector<int>{0, 0, 0}));
    Bank::Gain(gems(), 4, engine::Vector3::zero);
    EXPECT_EQ(Targets(), (std::vector<int>{0, 4, 0})) << "an entry follows its currency";
}

TEST_F(BankMenuTest, ShowingAgainRebuildsWithoutLeavingOldRefreshesSubscribed) {
    AddBank();
    menu->ShowImmediately();
    // Copies the references, not the entries, so the old ones can still be asked about after the
    // rebuild.
    const auto first = menu->entities;
    menu->HideImmediately();
    menu->ShowImmediately();
    ASSERT_EQ(menu->entities.size(), 3u);
    EXPECT_NE(menu->entities[0].Get(), first[0].Get());
    // A first-round handler left behind would make this count 2.
    for (const auto& c : currencies)
        EXPECT_EQ(c->onChanged.Count(), 1u) << c->GetName();
    // The tick lets the destruction of the old entries take effect before their references are
    // tested.
    world->Tick(0.02f);
    EXPECT_FALSE(first[0]) << "the old entries are gone";

    world->Destroy(menu->sceneObject());
    world->Tick(0.02f);
    for (const auto& c : currencies)
        EXPECT_EQ(c->onChanged.Count(), 0u) << "a destroyed menu listens to nothing";
    // A gain after the menu's end must not reach a destroyed entry.
    Bank::Gain(coins(), 1, engine::Vector3::zero);
}

TEST_F(BankMenuTest, AnEntryNotShownAtZeroHidesUntilItHoldsSomething) {
    // Keys is the third currency, hence entities[2] below. Its hidden entry still counts among the
    // three and keeps following the currency; otherwise the gain could not bring it back.
    keys()->showIfZero = false;
    AddBank();
    menu->ShowImmediately();
    ASSERT_EQ(menu->entities.size(), 3u);
    EXPECT_TRUE(menu->entities[0]->sceneObject()->activeSelf());
    EXPECT_FALSE(menu->entities[2]->sceneObject()->activeSelf());
    Bank::Gain(keys(), 2, engine::Vector3::zero);
    EXPECT_TRUE(menu->entities[2]->sceneObject()->activeSelf());
    EXPECT_EQ(static_cast<int>(menu->entities[2]->targetValue), 2);
    Bank::Spend(keys(), 2, engine::Vector3::zero);
    EXPECT_FALSE(menu->entities[2]->sceneObject()->activeSelf());
}

}  // namespace
}  // namespace DrovaneTools::Bank
