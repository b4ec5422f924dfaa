/*
 * Runs the version check in the shipped yard against a chosen minimum version and looks at whether
 * play goes on. An autoplay bot supplies the touches, so the distance the player covers shows
 * whether input gets through to the game. The minimum lives in global constants, which the fixture
 * saves before changing and restores at teardown.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "game/flow/autoplay_bot.h"
#include "game/flow/game_controller.h"
#include "game/trade/player_controller.h"
#include "toolkit/core/app_version/app_version.h"
#include "toolkit/core/app_version/menu_update_required.h"
#include "toolkit/core/build_setting/build_setting.h"
#include "toolkit/menu_manager/menu_manager.h"
#include "toolkit/sdk/drovane_custom_constants.h"
#include "toolkit/sdk/drovane_internal.h"
#include "support/shipped_yard.h"

namespace {

using DrovaneTools::AppVersion;
using DrovaneTools::MenuUpdateRequired;
using DrovaneTools::Menus::MenuManager;

// Adds to the shipped yard a version check with an adjustable minimum and a lookup for the notice.
class UpdateRequiredTest : public sy_test::ShippedYardTest {
protected:
    // `minimumBefore` is empty when CheckAgainst was never called, and the constants are then left
    // alone.
    void TearDown() override {
        if (minimumBefore) DrovaneInternal::ConfigurationConstants().MinimumVersion = *minimumBefore;
        ShippedYardTest::TearDown();
    }
    // A version check as start-up makes it, against another minimum.
    void CheckAgainst(const std::string& minimum) {
        // Saves whatever is set now, so a second call needs a TearDown in between; otherwise it
        // would save the first call's minimum as the one to restore.
        minimumBefore = DrovaneInternal::ConfigurationConstants().MinimumVersion;
        DrovaneInternal::ConfigurationConstants().MinimumVersion = minimum;
        // The new minimum is already set when the AppVersion is created.
        engine::World::ConstructionScope scope(*world);
        world->CreateObject("Version check")->AddComponent<AppVersion>();
    }
    // Null both when there is no menu manager and when no notice has been made.
    MenuUpdateRequired* Menu() const {
        MenuManager* manager = MenuManager::Instance();
        return manager ? world->FindFirstObjectOfType<MenuUpdateRequired>() : nullptr;
    }
    std::optional<std::string> minimumBefore;  // the constants outlive the test's World
};

TEST_F(UpdateRequiredTest, TheShippedVersionMayBePlayed) {
    ASSERT_NE(AppVersion::Instance(), nullptr);
    EXPECT_FALSE(AppVersion::Instance()->UpdateRequired());
    Frames(30);
    EXPECT_EQ(Menu(), nullptr);
}

// Below the minimum the game is covered by the notice, the bot's finger moves nothing (at or above
// it, the same finger walks the player), and hiding every menu does not get rid of the notice.
TEST_F(UpdateRequiredTest, BelowTheMinimumANoticeBlocksTheGameForGood) {
    // The pass at the minimum is the control: it proves that the bot does walk the player, without
    // which standing still below the minimum would mean nothing.
    for (const bool below : {false, true}) {
        SCOPED_TRACE(below ? "below the minimum" : "at the minimum");
        if (below) {
            // Called by hand to give the second pass a new yard and the original minimum; the test
            // framework still runs the last TearDown itself.
            TearDown();
            SetUp();
        }
        ASSERT_NE(DrovaneTools::BuildSetting::Instance(), nullptr);
        const std::string version = DrovaneTools::BuildSetting::Instance()->VersionNumber;
        // Asking for exactly the current version must let the game run, since only a lower version
        // needs the update.
        CheckAgainst(below ? "99.0" : version);
        ASSERT_EQ(AppVersion::Instance()->UpdateRequired(), below);
        {
            engine::World::ConstructionScope scope(*world);
            world->CreateObject("Bot")->AddComponent<StorageYard::AutoplayBot>()->touches = touches;
        }
        // Movement in these first 60 frames is left out, as the start position is taken after
        // them.
        Frames(60);
        StorageYard::PlayerController* player = StorageYard::GameController::Instance()->player.Get();
        ASSERT_NE(player, nullptr);
        const engine::Vector3 start = player->transform()->position();
        Frames(300);
        // Straight-line distance between the two positions, not the length of the path walked.
        const float walked = engine::Vector3::Distance(player->transform()->position(), start);
        MenuUpdateRequired* menu = Menu();
        if (!below) {
            EXPECT_GT(walked, 1.0f);
            EXPECT_EQ(menu, nullptr);
            continue;
        }
        EXPECT_LT(walked, 1e-3f) << "touches stop at the notice";
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->IsShownOrAlmost());
        ASSERT_TRUE(menu->versionText);
        EXPECT_EQ(menu->versionText->text, "This is version " + version + ". Version 99.0 or later is needed.");
        MenuManager::Instance()->HideAllMenusImmediately();
        // Confirms that the notice really went away, so finding it shown two frames later means
        // that it came back by itself.
        EXPECT_FALSE(menu->IsShownOrAlmost());
        Frames(2);
        EXPECT_TRUE(menu->IsShownOrAlmost()) << "nothing gets past it";
    }
}

}  // namespace
