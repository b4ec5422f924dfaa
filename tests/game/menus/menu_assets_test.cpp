/*
 * Loads the authored menu manager template into a new World, runs two frames and checks the home
 * menu and the money counter that come up. It then gives the counter very long amounts and
 * measures whether its box and label still hold the text. Screen, preferences and assets are
 * global state shared with other tests, so they are set before the World is built and put back
 * after it has ended.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/object_template.h"
#include "engine/platform/screen.h"
#include "engine/prefs/prefs.h"
#include "engine/render/font.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/menus/menu_currency.h"
#include "game/menus/menu_home.h"
#include "toolkit/menu_manager/menu_manager.h"

namespace {

using DrovaneTools::Menus::Menu;
using DrovaneTools::Menus::MenuManager;
using StorageYard::Menus::MenuCurrency;
using StorageYard::Menus::MenuHome;

// The authored menus load without errors and come up shown, with the counter inside the safe area.
TEST(MenuAssets, TheMenuManagerTemplateBringsUpTheHomeAndTheCounter) {
    engine::Screen::Reset();
    engine::Screen::SetSize(1080, 2340);
    engine::Screen::SetSafeArea(engine::Rect(0, 0, 1080, 2260));  // a notch at the top
    engine::Prefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
    engine::Assets::Clear();
    {
        // The inner block ends the World before the assets are cleared and the store is taken
        // away, so the menus are torn down while both are still in place.
        engine::World world;
        engine::LogCapture log;
        engine::ObjectTemplate* menus = engine::Assets::LoadTemplate("menus/MenuManager");
        ASSERT_NE(menus, nullptr) << (log.All().empty() ? "" : log.All().front());
        ASSERT_NE(menus->Instantiate(), nullptr);
        world.Tick(0.02f);
        world.Tick(0.02f);
        // Counted after both frames, so an error from loading, from instantiating or from either
        // frame fails the test.
        EXPECT_EQ(log.Count(engine::LogType::Error), 0u) << (log.All().empty() ? "" : log.All().front());

        MenuManager* manager = MenuManager::Instance();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->ShownOrAlmostMenus().size(), 2u);
        MenuHome* home = MenuHome::Instance();
        MenuCurrency* counter = MenuCurrency::Instance();
        ASSERT_TRUE(home && counter);
        EXPECT_EQ(home->State(), Menu::States::Shown);
        EXPECT_EQ(counter->State(), Menu::States::Shown);
        EXPECT_EQ(manager->MenusWithTag("Hud").size(), 2u);

        auto* amount = counter->currencyText.Get();
        ASSERT_NE(amount, nullptr);
        // The memory store starts out empty, so no saved amount can replace the start value.
        EXPECT_EQ(amount->text, "100") << "the money's start value";

        // The counter's box sits at the top, below the notch (the safe area ends at 2260 px).
        auto* box = counter->basics.Body->RectTransform();
        const engine::Rect r = box->WorldRect();
        EXPECT_LE(r.yMax(), 2260.0f + 0.5f);
        // The lower edge must be above 1872 px (80% of 2340), which together with the check above
        // holds the box to the top of the screen.
        EXPECT_GT(r.y, 2340.0f * 0.8f);
        EXPECT_NEAR(r.center().x, 540.0f, 1.0f);

        EXPECT_NE(home->moveFtueHide.Get(), nullptr);

        // A ten-digit amount (long play) widens the pill and keeps its size; a longer one still fits.
        const float authored = r.width;
        ASSERT_NE(counter->currency.Get(), nullptr);
        // As a float the first value is 9876543488, still ten digits; the expected text goes
        // through Format with the same float, so rounding cannot make the two differ.
        for (const float value : {9876543210.0f, 98765432101234.0f}) {
            SCOPED_TRACE(value);
            counter->currency->SetValue(value);
            // 40 frames of 0.02 s are 0.8 s, longer than the counter's half-second count, so the
            // text has reached its final value.
            for (int i = 0; i < 40; ++i) world.Tick(0.02f);
            EXPECT_EQ(amount->text, MenuCurrency::Format(value));
            const engine::Rect pill = box->WorldRect();
            const engine::Rect shown = amount->rectTransform()->WorldRect();
            // World width over local width gives the label's scale, which brings the text measured
            // in local units to the same units as the world rectangles.
            const float scale = shown.width / amount->rectTransform()->rect().width;
            EXPECT_GT(pill.width, authored);
            EXPECT_LT(pill.width, 1080.0f * 0.8f) << "clear of the screen's edges";
            const float drawn = amount->FittedFontSize(amount->rectTransform()->rect().size());
            EXPECT_LE(amount->font()->MeasureLine(amount->text, drawn) * scale, shown.width);
            EXPECT_GE(shown.xMin(), pill.xMin());
            EXPECT_LE(shown.xMax(), pill.xMax());
            // Holds only for the ten-digit value; the longer one may be drawn with a smaller font
            // to fit.
            if (value < 1e10f) {
                EXPECT_EQ(drawn, amount->fontSize) << "ten digits at the authored size";
            }
        }
    }
    engine::Assets::Clear();
    engine::Prefs::SetStore(nullptr);
    engine::Screen::Reset();
}

}  // namespace
