#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/math/rect.h"
#include "engine/platform/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/autoplay_bot.h"
#include "game/flow/game_controller.h"
#include "game/minigame/estimation_minigame_controller.h"
#include "game/minigame/estimation_minigame_route.h"
#include "game/minigame/menu_estimation_minigame.h"
#include "game/presentation/tutorial_prompt.h"
#include "game/trade/item_sales_slot.h"
#include "game/trade/player_controller.h"
#include "toolkit/menu_manager/utils/safe_area.h"
#include "yard_screens.h"

namespace {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using namespace StorageYard;

class YardPromptsTest : public sy_test::ShippedYardOnScreenTest {
protected:

    static std::vector<const TutorialPrompt*> Visible() {
        std::vector<const TutorialPrompt*> out;
        for (const TutorialPrompt* p : TutorialPrompt::All())
            if (p->Visibility() > 0.01f) out.push_back(p);
        return out;
    }
    // The safe area less the banner, if one is up.
    static Rect Usable() {
        Rect r = engine::Screen::safeArea();
        const float banner = DrovaneTools::Menus::Utils::SafeArea::adsHeight;
        r.y += banner;
        r.height -= banner;
        return r;
    }
    // At most one prompt shows, whole and inside the usable screen; the steps shown are collected.
    void CheckPrompts(std::set<int>& stepsSeen, const std::string& when) {
        const std::vector<const TutorialPrompt*> shown = Visible();
        ASSERT_LE(shown.size(), 1u) << when << ": " << shown[0]->sceneObject()->GetName() << " and "
                                    << shown[1]->sceneObject()->GetName() << " show together";
        for (const TutorialPrompt* p : shown) {
            stepsSeen.insert(p->step);
            const Rect r = p->GetComponent<engine::RectTransform>()->WorldRect();
            const Rect area = Usable();
            // A pixel or two of slack: a canvas under a falling storage lags its pad by a frame.
            constexpr float kSlack = 2.0f;
            EXPECT_TRUE(r.xMin() >= area.xMin() - kSlack && r.xMax() <= area.xMax() + kSlack &&
                        r.yMin() >= area.yMin() - kSlack && r.yMax() <= area.yMax() + kSlack)
                << when << ": " << p->sceneObject()->GetName() << " at " << r << " runs out of " << area;
        }
    }
};

// The bot plays the first row from a fresh install: each tutorial step's prompt comes up in turn,
// never two at once, and every one fits on the screen.
TEST_P(YardPromptsTest, TheFirstRowShowsOnePromptAtATimeAndEachFits) {
    {
        engine::World::ConstructionScope scope(*world);
        world->CreateObject("Bot")->AddComponent<AutoplayBot>()->touches = touches;
    }
    GameController* game = GameController::Instance();
    ASSERT_NE(game, nullptr);
    std::set<int> stepsSeen;
    for (int frame = 0; frame < 60 * 60 && game->level.Value() == 1; ++frame) {
        world->Tick(kFrame);
        CheckPrompts(stepsSeen, "frame " + std::to_string(frame));
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(game->level.Value(), 2) << "the bot never sold the first row";
    for (int step : {1, 2, 3}) EXPECT_TRUE(stepsSeen.count(step)) << "the prompt of step " << step << " never showed";
}

// The developer's route picks an item up before any storage is bought and opens the minigame on
// it; back in the yard the pad prompts and the slots' prompts are all wanted, and one shows: the
// nearest slot's.
TEST_P(YardPromptsTest, BackFromTheMinigameOnlyTheNearestDropPromptShows) {
    EstimationMinigameRoute* route = nullptr;
    {
        engine::World::ConstructionScope scope(*world);
        route = world->CreateObject("Route")->AddComponent<EstimationMinigameRoute>();
    }
    touches->Down(0, {270, 300});  // the first touch: the pads' prompts are wanted from now on
    Frames(1);
    touches->Up(0, {270, 300});
    EstimationMinigameController* minigame = EstimationMinigameController::Instance();
    ASSERT_NE(minigame, nullptr);
    ASSERT_TRUE(RunUntil([&] { return minigame->Item() != nullptr; }, 6.0f)) << "the route never got in";
    Frames(30);
    Menus::MenuEstimationMinigame* menu = Menus::MenuEstimationMinigame::Instance();
    ASSERT_NE(menu, nullptr);
    Vector3 c[4];
    menu->closeButton->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
    const Vector2 close{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    touches->Down(1, close);
    Frames(1);
    touches->Up(1, close);

    std::set<int> stepsSeen;
    int waiting = 0;
    for (int frame = 0; frame < 120; ++frame) {
        world->Tick(kFrame);
        CheckPrompts(stepsSeen, "frame " + std::to_string(frame) + " after closing");
        if (HasFatalFailure()) return;
    }
    for (const TutorialPrompt* p : TutorialPrompt::All()) waiting += p->Waiting() ? 1 : 0;
    EXPECT_GE(waiting, 3) << "the other slots' prompts and the pads' wait their turn";

    const std::vector<const TutorialPrompt*> shown = Visible();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->step, 3) << "the latest step: drop the item";
    const Vector3 at = GameController::Instance()->player->transform()->position();
    auto across = [&](Vector3 p) { return Vector2(p.x - at.x, p.z - at.z).magnitude(); };
    float nearest = 1e9f;
    for (const ItemSalesSlot* slot : world->FindObjectsOfType<ItemSalesSlot>())
        nearest = std::min(nearest, across(slot->transform()->position()));
    EXPECT_NEAR(across(shown[0]->worldPoint), nearest, 0.05f);
    (void)route;
}

INSTANTIATE_TEST_SUITE_P(Screens, YardPromptsTest, ::testing::ValuesIn(sy_test::kYardScreens),
                         sy_test::ScreenCaseName);

}  // namespace
