#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/assets.h"
#include "engine/data/object_template.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/input/input.h"
#include "game/flow/autoplay_bot.h"
#include "game/flow/game_controller.h"
#include "game/menus/menu_home.h"
#include "game/menus/sound_toggle.h"
#include "game/trade/player_controller.h"
#include "support/shipped_yard.h"
#include "toolkit/sdk/internal/advertisement/debug_interstitial.h"
#include "toolkit/sdk/internal/advertisement/hide_button.h"
#include "toolkit/sdk/plexa_manager/advertisement.h"
#include "toolkit/sdk/plexa_manager/advertisements/loading_ads_background.h"
#include "toolkit/tessel/tessel_gui.h"
#include "toolkit/virtual_joysticks/virtual_joystick.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using namespace StorageYard;
using DrovaneTools::PlexaManager::Advertisement;
using Drovane::Internal::Advertisement::DebugInterstitial;

// The shipped yard with the ad controller the program starts (preview ads) and the inspector
// panel, both hidden until a case puts them up.
class YardOverlaysTest : public sy_test::ShippedYardTest {
protected:
    void SetUp() override {
        ShippedYardTest::SetUp();
        if (HasFatalFailure()) return;
        engine::ObjectTemplate* authored = engine::Assets::LoadTemplate("ads/Advertisement");
        ASSERT_NE(authored, nullptr);
        ads = authored->Instantiate()->GetComponent<Advertisement>();
        ASSERT_NE(ads, nullptr);
        ads->Initialize();
        gui = engine::Assets::LoadTemplate("tessel/TesselGUI")
                  ->Instantiate()
                  ->GetComponent<DrovaneTools::Tessel::TesselGUI>();
        ASSERT_NE(gui, nullptr);
        player = GameController::Instance()->player.Get();
        ASSERT_NE(player, nullptr);
        Frames(30);  // the first row has landed; the player can walk
    }

    Vector3 Where() const { return player->transform()->position(); }
    static Vector2 Centre(const engine::RectTransform& rect) {
        Vector3 corners[4];
        rect.GetWorldCorners(corners);
        const Vector3 c = (corners[0] + corners[2]) * 0.5f;
        return {c.x, c.y};
    }
    DebugInterstitial* PreviewAd() const {
        auto found = world->FindObjectsOfType<DebugInterstitial>();
        return found.empty() ? nullptr : found.front();
    }

    // Down at `from`, pushed up the screen (down for `sign` -1) and held; `midway` runs with the
    // finger still down, then the finger moves on sideways, is held again and lifts.
    void Drag(Vector2 from, float sign, const std::function<void()>& midway) {
        touches->Down(0, from);
        Frames(1);
        touches->Move(0, from + Vector2(0, 150) * sign);
        Frames(30);
        if (midway) midway();
        Frames(1);
        touches->Move(0, from + Vector2(120, 150) * sign);
        Frames(30);
        touches->Up(0, from + Vector2(120, 150) * sign);
        Frames(2);
    }

    const engine::LogCapture quiet;
    Advertisement* ads = nullptr;
    DrovaneTools::Tessel::TesselGUI* gui = nullptr;
    PlayerController* player = nullptr;
};

// A drag that begins on an overlay is the overlay's from down to up, even after it slides onto the
// yard and even once the overlay has gone under the finger; without the overlay the same drag walks.
TEST_F(YardOverlaysTest, ADragThatBeginsOnAnOverlayNeverWalksTheCharacter) {
    engine::SceneObject* menuButton = nullptr;
    {
        // A button on the home menu's canvas, mid-screen.
        engine::World::ConstructionScope scope(*world);
        Menus::MenuHome* home = Menus::MenuHome::Instance();
        ASSERT_NE(home, nullptr);
        menuButton = world->CreateObject("Menu Button", home->transform());
        auto* rect = menuButton->AddComponent<engine::RectTransform>();
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetSizeDelta({300, 160});
        menuButton->AddComponent<engine::Image>();
        menuButton->AddComponent<engine::Button>();
        menuButton->SetActive(false);
    }
    const Vector2 middle{270, 420};
    struct Case {
        const char* name;
        std::function<void()> up;
        std::function<void()> down;
        std::function<Vector2()> start;
    };
    const Case cases[] = {
        {"preview interstitial",
         [&] {
             ads->ShowInterstitial(true, "Test", nullptr);
             ASSERT_NE(PreviewAd(), nullptr);
         },
         [&] {
             PreviewAd()->CloseInterstitial();
             Frames(1);
             EXPECT_EQ(PreviewAd(), nullptr);
         },
         [&] { return middle; }},
        {"loading background", [&] { ads->loadingAdsBackground->Activate(nullptr); },
         [&] { ads->loadingAdsBackground->Deactivate(); }, [&] { return middle; }},
        {"inspector panel", [&] { gui->Show(); }, [&] { gui->Hide(); }, [&] { return middle; }},
        {"menu button", [&] { menuButton->SetActive(true); }, [&] { menuButton->SetActive(false); },
         [&] { return Centre(*menuButton->GetComponent<engine::RectTransform>()); }},
        {"banner", [&] { ads->ShowBanner(true); }, [&] { ads->HideBanner(); },
         [&] { return Vector2(270, 40); }},
    };
    float sign = 1;  // up the yard and back again, clear of the row
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.up();
        Frames(2);
        const Vector2 from = c.start();
        ASSERT_TRUE(engine::EventSystem::CapturesTouchAt(from)) << "the overlay is under the finger";
        const Vector3 before = Where();
        Drag(from, sign, c.down);
        EXPECT_LT((Where() - before).magnitude(), 1e-3f) << "the character stayed where it was";
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);

        ASSERT_FALSE(engine::EventSystem::CapturesTouchAt(from)) << "the overlay is gone";
        Drag(from, sign, nullptr);
        EXPECT_GT((Where() - before).magnitude(), 0.5f) << "the same drag on the yard walks";
        sign = -sign;
    }
}

// With nothing put over the yard, the game's own screens (prices, prompts, counter, joystick) let
// every touch through to the character, but for the two buttons of the sound toggle.
TEST_F(YardOverlaysTest, NothingOfTheYardsOwnScreensTakesATouch) {
    const auto* toggle = world->FindFirstObjectOfType<StorageYard::Menus::SoundToggle>();
    ASSERT_TRUE(toggle && toggle->musicButton && toggle->soundButton);
    auto onToggle = [toggle](engine::Vector2 p) {
        for (const engine::Button* b : {toggle->musicButton.Get(), toggle->soundButton.Get()})
            if (b->sceneObject()->GetComponent<engine::RectTransform>()->ContainsScreenPoint(p)) return true;
        return false;
    };
    int onButtons = 0;
    for (int sample = 0; sample < 4; ++sample) {
        // The banner strip is an ad's, not the yard's: it comes after 5 s.
        const float bottom = ads->IsBannerDisplayed() ? 168.0f : 0.0f;
        for (float x = 5; x < 540; x += 20)
            for (float y = bottom + 5; y < 960; y += 20) {
                const bool taken = engine::EventSystem::CapturesTouchAt({x, y});
                if (onToggle({x, y})) {
                    EXPECT_TRUE(taken) << "the sound toggle at " << x << ", " << y;
                    ++onButtons;
                } else {
                    ASSERT_FALSE(taken) << "at " << x << ", " << y;
                }
            }
        Frames(120);
    }
    EXPECT_GT(onButtons, 0) << "the toggle lies on the sampled grid";
}

// The preview ad holds game time still while its close button counts real time; closing it gives
// the game back its time.
TEST_F(YardOverlaysTest, APreviewAdHoldsGameTimeAndUnlocksItsCloseButtonOnRealTime) {
    bool done = false;
    ads->ShowRewardedVideo("Test", [&](bool rewarded) { done = rewarded; });
    Frames(1);
    DebugInterstitial* ad = PreviewAd();
    ASSERT_NE(ad, nullptr);
    const float gameTime = engine::Time::time();
    const Vector3 before = Where();
    Frames(60 * 6);
    EXPECT_EQ(engine::Time::time(), gameTime);
    EXPECT_FALSE(ad->Button()->Clickable()) << "6 of the rewarded video's 7 seconds";
    Frames(61);
    ASSERT_TRUE(ad->Button()->Clickable());
    const Vector2 close = Centre(*ad->Button()->GetComponent<engine::RectTransform>());
    touches->Down(1, close);
    Frames(1);
    touches->Up(1, close);
    Frames(2);
    EXPECT_TRUE(done);
    EXPECT_EQ(PreviewAd(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_GT(engine::Time::time(), gameTime);
    EXPECT_LT((Where() - before).magnitude(), 1e-3f) << "the taps on the ad walked nobody";
}

// A thumb that was walking when a full-screen ad came up is taken by the ad, as a native ad screen
// takes it: once the ad is gone the same finger, still held and moving, walks nobody; a new one does.
TEST_F(YardOverlaysTest, AFingerOnTheYardWhenAnAdComesUpIsTakenByIt) {
    DrovaneTools::VirtualJoysticks::VirtualJoystick* joystick = player->joystick.Get();
    ASSERT_NE(joystick, nullptr);
    const Vector2 from{270, 420};
    touches->Down(0, from);
    Frames(1);
    touches->Move(0, from + Vector2(0, 150));
    Frames(10);
    ASSERT_TRUE(joystick->IsFingerOnScreen()) << "walking";

    ads->ShowInterstitial(true, "Test", nullptr);
    Frames(2);
    EXPECT_FALSE(joystick->IsFingerOnScreen()) << "the ad took the finger";
    EXPECT_EQ(engine::Input::FindTouch(0), nullptr);
    ASSERT_NE(PreviewAd(), nullptr);
    PreviewAd()->CloseInterstitial();
    Frames(1);
    const Vector3 before = Where();
    touches->Move(0, from + Vector2(-100, 150));
    Frames(30);
    touches->Up(0, from + Vector2(-100, 150));
    Frames(2);
    EXPECT_LT((Where() - before).magnitude(), 1e-3f);

    touches->Down(0, from);
    Frames(1);
    touches->Move(0, from + Vector2(0, -150));
    Frames(30);
    EXPECT_GT((Where() - before).magnitude(), 0.5f) << "a new touch walks";
}

// The bot plays through the same fingers: when one is taken away it puts it down again.
TEST_F(YardOverlaysTest, TheBotPutsATakenFingerDownAgain) {
    {
        engine::World::ConstructionScope scope(*world);
        world->CreateObject("Bot")->AddComponent<AutoplayBot>()->touches = touches;
    }
    DrovaneTools::VirtualJoysticks::VirtualJoystick* joystick = player->joystick.Get();
    ASSERT_TRUE(RunUntil([&] { return joystick->IsFingerOnScreen(); }, 5.0f)) << "the bot walks";
    engine::Input::CancelAllTouches();
    Frames(1);
    EXPECT_FALSE(joystick->IsFingerOnScreen());
    const Vector3 before = Where();
    EXPECT_TRUE(RunUntil([&] { return joystick->IsFingerOnScreen(); }, 0.5f));
    Frames(30);
    EXPECT_GT((Where() - before).magnitude(), 0.3f) << "and walks on";
}

}  // namespace
