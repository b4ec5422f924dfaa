#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/assets.h"
#include "engine/data/scene_loader.h"
#include "engine/input/input.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/haptics.h"
#include "engine/platform/screen.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/game_controller.h"
#include "game/menus/menu_home.h"
#include "game/minigame/estimation_minigame_controller.h"
#include "game/minigame/estimation_minigame_route.h"
#include "game/minigame/menu_estimation_minigame.h"
#include "game/minigame/minigame_camera.h"
#include "game/presentation/screen_anchor.h"
#include "game/trade/player_controller.h"
#include "game/trade/storage_item.h"
#include "toolkit/core/startup.h"
#include "support/shipped_yard.h"
#include "toolkit/sdk/services/analytics_recorder.h"
#include "toolkit/sdk/services/analytics_services.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using namespace StorageYard;
using Menus::MenuEstimationMinigame;


// The shipped yard on a 540 x 960 screen, entered through the developer's route, which picks up the
// first item and has the game controller open the minigame on it; fingers come from a script.
class YardMinigameTest : public sy_test::ShippedYardTest {
protected:
    void SetUp() override {
        ShippedYardTest::SetUp();
        if (HasFatalFailure()) return;
        engine::World::ConstructionScope scope(*world);
        route = world->CreateObject("Route")->AddComponent<EstimationMinigameRoute>();
    }
    void Tap(Vector2 at) {
        touches->Down(1, at);
        Frames(1);
        touches->Up(1, at);
        Frames(1);
    }
    static Vector2 Centre(const engine::RectTransform& rect) {
        Vector3 corners[4];
        rect.GetWorldCorners(corners);
        const Vector3 c = (corners[0] + corners[2]) * 0.5f;
        return {c.x, c.y};
    }
    // The anchored UI of the yard (prices, prompts) that is on the screen.
    size_t AnchorsOnScreen() const {
        size_t on = 0;
        for (ScreenAnchor* anchor : world->FindObjectsOfType<ScreenAnchor>())
            if (anchor->transform()->position().x > -1000.0f) ++on;
        return on;
    }

    EstimationMinigameRoute* route = nullptr;
};

TEST_F(YardMinigameTest, TheGameOpensTheMinigameOnACarriedItemAndTheCloseButtonReturnsToTheYard) {
    GameController* game = GameController::Instance();
    EstimationMinigameController* minigame = EstimationMinigameController::Instance();
    ASSERT_TRUE(game && minigame);
    PlayerController* player = game->player.Get();
    ASSERT_NE(player, nullptr);
    std::vector<StorageItem*> started;
    GameController::OnEstimationMinigameStarted.Add([&](StorageItem* item) { started.push_back(item); });

    // Walking toward the storages when the minigame opens.
    touches->Down(0, {270, 300});
    Frames(1);
    touches->Move(0, {270, 420});
    size_t anchorsBefore = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (minigame->Item()) return true;
            anchorsBefore = AnchorsOnScreen();
            return false;
        },
        5.0f))
        << "the route never got in";
    StorageItem* carried = route->PickedItem();
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(started, std::vector<StorageItem*>{carried});
    EXPECT_GT(anchorsBefore, 0u) << "the row's prices were on the screen";

    // The menu, the view and the copy with one mark; the player stopped where it was.
    MenuEstimationMinigame* menu = MenuEstimationMinigame::Instance();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsShownOrAlmost());
    Menus::MenuHome* home = Menus::MenuHome::Instance();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->IsHiddenOrAlmost()) << "the home overlay and its walking hint make way";
    EXPECT_FALSE(player->enabled());
    EXPECT_TRUE(minigame->minigameCamera->sceneObject()->activeInHierarchy());
    StorageItem* copy = minigame->Item();
    EXPECT_NE(copy, carried);
    EXPECT_EQ(copy->transform()->parent(), minigame->rotator.Get());
    int marksShown = 0;
    for (const auto& mark : copy->signatures)
        marksShown += mark->sceneObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(marksShown, 1);

    // The finger still pushes up: the item tilts, the player does not move.
    const Vector3 playerAt = player->transform()->position();
    Frames(2);
    const engine::Quaternion before = minigame->rotator->rotation();
    Frames(60);
    EXPECT_EQ(player->transform()->position(), playerAt);
    EXPECT_EQ(player->Rigidbody()->velocity, Vector3::zero);
    EXPECT_NEAR(engine::Quaternion::Angle(before, minigame->rotator->rotation()), minigame->rotationSpeed,
                0.05f);
    EXPECT_EQ(AnchorsOnScreen(), 0u) << "the yard's anchored UI is hidden under the minigame's view";
    touches->Up(0, {270, 420});
    Frames(2);

    // The target follows the mark as the view draws it, the second button with it.
    const bool facing = Vector3::Dot(minigame->transform()->forward(), minigame->Target()->forward()) > 0.0f;
    EXPECT_EQ(menu->TargetDisplayed(), facing);
    EXPECT_EQ(menu->nextButton->sceneObject()->activeSelf(), facing);
    const Vector3 drawn =
        minigame->minigameCamera->camera()->WorldToScreenPoint(minigame->Target()->position());
    const Vector3 button = menu->targetButton->transform()->position();
    EXPECT_NEAR(button.x, drawn.x, 0.05f);
    EXPECT_NEAR(button.y, drawn.y, 0.05f);

    // The close button: the menu fades out, the copy and the view go, the player walks again.
    engine::Ref<StorageItem> copyRef = copy;
    Tap(Centre(*menu->closeButton->GetComponent<engine::RectTransform>()));
    Frames(30);
    EXPECT_EQ(menu->State(), DrovaneTools::Menus::Menu::States::Hidden);
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(minigame->Item(), nullptr);
    EXPECT_FALSE(minigame->minigameCamera->sceneObject()->activeInHierarchy());
    EXPECT_TRUE(player->enabled());
    EXPECT_TRUE(home->IsShownOrAlmost());
    EXPECT_GT(AnchorsOnScreen(), 0u) << "the yard's anchored UI is back";

    touches->Down(0, {270, 300});
    Frames(1);
    touches->Move(0, {400, 300});
    Frames(30);
    EXPECT_GT(player->transform()->position().x, playerAt.x + 0.2f) << "the joystick walks the player again";
}

// A stage authored without its pivot: the entry says so, and the close button still gives the yard
// back.
TEST_F(YardMinigameTest, WithoutAPivotTheErrorIsLoggedAndClosingStillReturnsToTheYard) {
    EstimationMinigameController* minigame = EstimationMinigameController::Instance();
    ASSERT_NE(minigame, nullptr);
    minigame->rotator = nullptr;
    PlayerController* player = GameController::Instance()->player.Get();
    engine::LogCapture log;
    ASSERT_TRUE(RunUntil([&] { return !player->enabled(); }, 5.0f)) << "the route never got in";
    Frames(20);
    EXPECT_TRUE(log.Contains("EstimationMinigameController: no rotator to put the item on"));
    EXPECT_EQ(minigame->Item(), nullptr);

    MenuEstimationMinigame* menu = MenuEstimationMinigame::Instance();
    Tap(Centre(*menu->closeButton->GetComponent<engine::RectTransform>()));
    Frames(30);
    EXPECT_EQ(menu->State(), DrovaneTools::Menus::Menu::States::Hidden);
    EXPECT_TRUE(player->enabled());
}

}  // namespace
