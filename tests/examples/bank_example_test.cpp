/*
 * Drives the bank example through its buttons and checks the balances in the bank against the
 * counters in the menu, the status line and the save file. Click calls a button's handler
 * directly, and Run then ticks the world so that pickups, counters and chest gems can play out.
 * The bank keeps its currencies in static state, so the fixture resets them around each test and
 * gives each a save folder of its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/data/assets.h"
#include "engine/platform/data_folder.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "examples/example_scene.h"
#include "support/temp_dir.h"
#include "toolkit/bank/bank.h"
#include "toolkit/bank/bank_menu.h"
#include "toolkit/effects/size_animation.h"

namespace {

using DrovaneTools::Bank::Bank;
using DrovaneTools::Bank::CurrencyData;

class BankExampleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the scene is built, so that the bank keeps its save in the temporary folder.
        engine::DataFolder::Set(dir.path());
        Bank::ResetStatics();
        const DrovaneTools::Examples::ExampleScene* scene =
            DrovaneTools::Examples::FindExampleScene("BankExample");
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(scene->build(world));
        menu = world.FindFirstObjectOfType<DrovaneTools::Menus::BankMenu>();
        ASSERT_NE(menu, nullptr);
        // Ten frames, enough for the collector to take the pickup it stands on, so every test
        // starts with 2 coins.
        Run(0.5f);
    }
    void TearDown() override {
        Bank::ResetStatics();
        engine::Assets::Clear();
        engine::DataFolder::Set(".");
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.05f + 0.5f); ++i)
            world.Tick(0.05f);
    }
    // No finger is involved, so a covered button would still respond; the overlap test below is
    // what checks the layout. A missing label ends this helper with a fatal failure, but the
    // calling test goes on.
    void Click(const std::string& label) {
        engine::SceneObject* canvas = world.FindObject("Buttons");
        ASSERT_NE(canvas, nullptr);
        engine::Transform* t = canvas->transform()->Find(label);
        ASSERT_NE(t, nullptr) << label;
        t->sceneObject()->GetComponent<engine::Button>()->onClick.Invoke();
    }
    std::string Status() {
        engine::SceneObject* line = world.FindObject("Status");
        return line ? line->GetComponent<engine::Text>()->text : std::string();
    }
    // Currency 0 is coins, 1 gems and 2 keys; the index must be one of these.
    CurrencyData* Currency(int i) const { return Bank::GetCurrencies()[static_cast<size_t>(i)].Get(); }

    sy_test::TempDir dir;
    engine::World world;
    DrovaneTools::Menus::BankMenu* menu = nullptr;
};

TEST_F(BankExampleTest, ThreeCurrenciesWithTheirOwnLookInTheMenuAndThePickupUnderfootPaid) {
    ASSERT_EQ(Bank::GetCurrencies().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(Currency(i), nullptr);
        EXPECT_FALSE(Currency(i)->icon.empty());
        EXPECT_TRUE(Currency(i)->currencyTemplate) << Currency(i)->GetName();
    }
    ASSERT_EQ(menu->entities.size(), 3u);
    EXPECT_EQ(Bank::GetCurrencyAmount(Currency(0)), 2) << "the pickup the collector starts on";
    EXPECT_TRUE(menu->entities[0]->sceneObject()->activeSelf());
    EXPECT_FALSE(menu->entities[2]->sceneObject()->activeSelf()) << "no keys yet: their entry waits";
    // One number for three currencies: the saved list ends after the coins while gems and keys are
    // at zero.
    EXPECT_NE(dir.Read("bankSave.save").find("\"currencies\":[2]"), std::string::npos);
}

TEST_F(BankExampleTest, ButtonsGainSpendAndBuyTheChestWithAnimatedCounters) {
    Click("+5 Coins");
    Click("+5 Coins");
    Click("+1 Key");
    EXPECT_EQ(Status(), "+1 Key");
    EXPECT_EQ(Bank::GetCurrencyAmount(Currency(0)), 12);
    EXPECT_TRUE(menu->entities[2]->sceneObject()->activeSelf());
    // No frame has run since the clicks, so the balance is already 12 (2 from the pickup plus 5
    // and 5) while the counter still trails it.
    EXPECT_LT(menu->entities[0]->currentValue, 12.0f) << "the counter runs up";
    Run(3.0f);
    EXPECT_NEAR(menu->entities[0]->currentValue, 12.0f, 0.1f);

    Click("Open chest");
    // The chest costs 10 coins and 1 key, taken at once: 12 to 2 and 1 to 0. The gems follow over
    // the next frames.
    EXPECT_EQ(Bank::GetCurrencyAmount(Currency(0)), 2);
    EXPECT_EQ(Bank::GetCurrencyAmount(Currency(2)), 0);
    Run(1.5f);
    EXPECT_EQ(Bank::GetCurrencyAmount(Currency(1)), 3) << "three gems jumped out and were paid";
    Click("Open chest");
    EXPECT_EQ(Bank::GetCurrencyAmount(Currency(0)), 2) << "not affordable: nothing taken";
    // 2 coins do not cover 3, so the spend is refused whole rather than cut to what is there.
    Click("-3 Coins");
    EXPECT_EQ(Bank::GetCurrencyAmount(Currency(0)), 2);
    EXPECT_EQ(Status(), "not enough Coins");
    Click("-1 Gem");
    EXPECT_EQ(Status(), "-1 Gem");
}

// With every currency held, each counter of the bank menu is in full view: none lies under a
// button or the status line, nor off the screen.
TEST_F(BankExampleTest, EveryCounterShowsClearOfTheButtons) {
    // Coins are already held from the pickup, so these two clicks bring out the remaining entries.
    Click("+1 Key");
    Click("+1 Gem");
    Run(1.0f);
    ASSERT_EQ(menu->entities.size(), 3u);
    engine::SceneObject* buttons = world.FindObject("Buttons");
    ASSERT_NE(buttons, nullptr);
    const engine::Rect screen(0, 0, 540, 960);
    for (const auto& entry : menu->entities) {
        ASSERT_TRUE(entry->sceneObject()->activeInHierarchy());
        const engine::Rect r = entry->GetComponent<engine::RectTransform>()->WorldRect();
        // The far corner is pulled in by one pixel, so a counter that ends exactly at 540 or 960
        // still counts as on the screen.
        EXPECT_TRUE(screen.Contains({r.xMin(), r.yMin()}) && screen.Contains({r.xMax() - 1, r.yMax() - 1}));
        for (engine::RectTransform* other : buttons->GetComponentsInChildren<engine::RectTransform>()) {
            if (other->transform()->parent() != buttons->transform()) continue;  // labels sit inside
            const engine::Rect o = other->WorldRect();
            const bool overlap =
                r.xMin() < o.xMax() && o.xMin() < r.xMax() && r.yMin() < o.yMax() && o.yMin() < r.yMax();
            EXPECT_FALSE(overlap) << entry->sceneObject()->GetName() << " under " << other->sceneObject()->GetName();
        }
    }
}

TEST_F(BankExampleTest, TheChestCarriesAMovingLightRay) {
    engine::SceneObject* chest = world.FindObject("Chest");
    ASSERT_NE(chest, nullptr);
    engine::Transform* box = chest->transform()->Find("Chest Box");
    ASSERT_NE(box, nullptr);
    auto* renderer = box->sceneObject()->GetComponent<engine::MeshRenderer>();
    // -999 comes back when the material has no such value, and the check against -100 below
    // catches that.
    const float before = renderer->material()->GetFloat(engine::Material::kLightRayOffset, -999);
    Run(0.5f);
    const float after = renderer->material()->GetFloat(engine::Material::kLightRayOffset, -999);
    EXPECT_GE(before, -100.0f);
    EXPECT_GT(after, before);
}

}  // namespace
