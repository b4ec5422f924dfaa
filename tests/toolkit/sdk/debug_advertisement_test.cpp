/*
 * Runs the preview backend in a World with scripted fingers and checks its full-screen overlay,
 * the overlay's timed close button and the banner strip. A request puts up an overlay, which
 * backend->Overlay() returns, and the caller hears nothing until that overlay is closed or marked
 * as failed. Taps travel through the touch source over real frames, so they meet the button in
 * whatever state its timer has left it. Overlays are destroyed during the tests, so those that
 * look at one afterwards hold it in an engine::Ref.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/toolkit/sdk/ad_fixture.h"
#include "toolkit/sdk/advertisement/advertisement_manager.h"
#include "toolkit/sdk/drovane_sdk.h"
#include "toolkit/sdk/internal/advertisement/debug_advertisement_manager.h"
#include "toolkit/sdk/internal/advertisement/debug_interstitial.h"
#include "toolkit/sdk/internal/advertisement/hide_button.h"
#include "toolkit/sdk/sdk_setup.h"

namespace AdTests {
namespace {

using Drovane::Internal::Advertisement::DebugAdvertisementManager;
using Drovane::Internal::Advertisement::DebugInterstitial;
using Drovane::Internal::Advertisement::HideButton;
using Type = DebugInterstitial::InterstitialDebugType;

// The preview backend as the game runs it: the SDK set up in a World on a phone-sized screen, fingers
// from a script.
class DebugAdvertisementTest : public AdFixture {
protected:
    void SetUp() override {
        AdFixture::SetUp();
        // The screen size and the touch source are in place before SetupSDK, so that whatever it
        // builds meets this screen and these fingers.
        engine::Screen::SetSize(1080, 1920);
        touches = std::make_shared<engine::ScriptedTouchSource>();
        engine::Input::SetSource(touches);
        Drovane::SDKSetup::SetupSDK(*world);
        backend = dynamic_cast<DebugAdvertisementManager*>(Internal().Backend());
        ASSERT_NE(backend, nullptr) << "the preview backend is the default";
    }
    void TearDown() override {
        // The base fixture comes down while the scripted fingers and the screen size still stand,
        // the reverse of the order in SetUp.
        AdFixture::TearDown();
        engine::Input::SetSource(nullptr);
        engine::Screen::Reset();
    }

    // A finger down in one frame and up in the next, on the close button.
    void Tap(const HideButton& button) {
        // The point is worked out before the first frame runs, and the button is not read again
        // afterwards, because the tap may close the overlay and destroy the button with it.
        const engine::Rect r = button.sceneObject()->GetComponent<engine::RectTransform>()->WorldRect();
        const engine::Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
        touches->Down(0, at);
        Frames(1);
        touches->Up(0, at);
        Frames(1);
    }

    std::shared_ptr<engine::ScriptedTouchSource> touches;
    // Not owned here: SetUp takes it from the internal manager, and it is usable only while that
    // manager keeps its backend.
    DebugAdvertisementManager* backend = nullptr;
};

TEST_F(DebugAdvertisementTest, TheOverlayUnlocksItsCloseButtonAfterItsTimerAndReportsTrueOnce) {
    const struct {
        Type type;
        float timer;
        float timeScale;  // the overlay counts real time: a paused game does not stop it
        const char* text;
        const char* journal;
    } cases[] = {
        {Type::Interstitial, 3.0f, 1.0f,
         "This is an interstitial debug UI for Editor Preview Purpose\n Hide Timer : 3s", "interstitial"},
        {Type::RewardedVideo, 7.0f, 0.0f,
         "This is a rewarded video debug UI for Editor Preview Purpose \n Hide Timer : 7s", "rewarded-video"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.journal);
        engine::Time::SetTimeScale(c.timeScale);
        // Leaves only this case's lines for the journal comparison at the end of the pass.
        recorder->Clear();
        std::vector<bool> results;
        auto done = [&](bool r) { results.push_back(r); };
        if (c.type == Type::Interstitial)
            DrovaneSDK::Advertisement()->ShowInterstitial(done, "test");
        else
            DrovaneSDK::Advertisement()->ShowRewardedVideo(done, "test");

        // A Ref reads as null once its object is destroyed, which the check after the closing tap
        // relies on; a plain pointer would dangle there.
        engine::Ref<DebugInterstitial> overlay(backend->Overlay());
        ASSERT_NE(overlay.Get(), nullptr);
        EXPECT_EQ(overlay->Type(), c.type);
        EXPECT_EQ(overlay->GetComponent<engine::Canvas>()->sortingOrder, 10);
        ASSERT_NE(overlay->Label(), nullptr);
        EXPECT_EQ(overlay->Label()->text, c.text);
        HideButton* button = overlay->Button();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->HideTimer, c.timer);

        // Taps all through the timer, the first one in the overlay's first frame, do nothing.
        const float dt = 1.0f / 60.0f;
        // A tap takes two frames, so keeping three in hand means the button is still locked when
        // the tap ends. The fill can then be compared with the plain ratio, such as 1.5 s of 3 s
        // giving 0.5. A round lasts 22 frames, a little over a third of a second.
        while (button->Elapsed() + 3 * dt < c.timer) {
            Tap(*button);
            EXPECT_TRUE(results.empty()) << "tapped at " << button->Elapsed() << " s";
            const float fill = button->HideImage->fillAmount;
            EXPECT_NEAR(fill, button->Elapsed() / c.timer, 1e-4f);
            Frames(20);
        }
        EXPECT_GT(button->HideImage->fillAmount, 0.9f);
        // The loop ends at most three frames short of the timer, or already past it, so five
        // frames complete it either way. The fill stops at exactly 1 even though time runs on.
        Frames(5);
        EXPECT_EQ(button->HideImage->fillAmount, 1.0f);
        EXPECT_TRUE(button->sceneObject()->GetComponent<engine::Button>()->interactable);

        Tap(*button);
        EXPECT_EQ(results, std::vector<bool>{true});
        EXPECT_EQ(overlay.Get(), nullptr) << "the overlay is destroyed once closed";
        // Further frames after closing show that nothing left behind reports a second time.
        Frames(5);
        EXPECT_EQ(results, std::vector<bool>{true}) << "once";
        EXPECT_EQ(AdLines(),
                  (std::vector<std::string>{std::string("request ") + c.journal + " preview test",
                                            std::string("show ") + c.journal + " preview test",
                                            std::string("completed ") + c.journal + " preview test"}));
        clock.AdvanceSeconds(60);  // past the gap for the next case
    }
}

TEST_F(DebugAdvertisementTest, AnOverlayMarkedAsFailedReportsFalse) {
    std::vector<bool> results;
    Internal().ShowInterstitial([&](bool r) { results.push_back(r); });
    engine::Ref<DebugInterstitial> overlay(backend->Overlay());
    ASSERT_NE(overlay.Get(), nullptr);
    // The first report wins: the false given here stands, and the close that follows adds nothing
    // to the results.
    overlay->MarkInterstitialAsFail();
    overlay->CloseInterstitial();  // too late: it already reported
    EXPECT_EQ(results, std::vector<bool>{false});
    // Destruction is looked for only after a frame has run, while the result above is there at
    // once.
    Frames(1);
    EXPECT_EQ(overlay.Get(), nullptr);
}

// An overlay taken away by something else (say, the end of the run) never completes, and the
// backend lets go of it quietly.
TEST_F(DebugAdvertisementTest, AnOverlayDestroyedUnclosedNeverCompletes) {
    int calls = 0;
    Internal().ShowRewardedVideo([&](bool) { ++calls; });
    // Removes the overlay without going through either of its closing calls, so its callback has
    // no occasion to run.
    world->Destroy(backend->Overlay()->sceneObject());
    Frames(1);
    clock.AdvanceSeconds(60);
    // A new overlay here shows that the destroyed one no longer counts as an ad in progress. The
    // clock was moved first so that the gap between ads could not refuse the request.
    Internal().ShowRewardedVideo([&](bool) { ++calls; });
    ASSERT_NE(backend->Overlay(), nullptr);
    backend->Overlay()->CloseInterstitial();
    // Both requests add to the same counter, so 1 means that only the second one completed; a late
    // report from the first would make it 2.
    EXPECT_EQ(calls, 1);
}

TEST_F(DebugAdvertisementTest, TheBannerIsTheStripAloneAndTheRestIsLogged) {
    EXPECT_TRUE(backend->IsInitialized());
    EXPECT_TRUE(backend->IsInterstitialAvailable());
    EXPECT_TRUE(backend->IsRewardedVideoAvailable());
    auto* sdk = DrovaneSDK::Advertisement();
    std::vector<std::string> seen;
    // The callback asks the SDK for the banner's state at the moment it runs, so the list records
    // what a caller would see there.
    backend->ShowBanner([&] { seen.push_back(sdk->BannerDisplayed() ? "shown" : "hidden"); });
    backend->HideBanner([&] { seen.push_back(sdk->BannerDisplayed() ? "shown" : "hidden"); });
    EXPECT_EQ(seen, (std::vector<std::string>{"shown", "hidden"}))
        << "the strip switches before the callback";

    // Capturing starts after the banner calls, so the exact list below holds only the warnings of
    // the two calls that follow.
    engine::LogCapture log;
    backend->ShowTestSuite();
    backend->RefreshUserConsent(true);
    EXPECT_EQ(log.Messages(engine::LogType::Warning),
              (std::vector<std::string>{"Editor cannot show mediation test",
                                        "Mediation GDPR updated, re-fetching Banners/Inters/Rewarded!"}));
}

}  // namespace
}  // namespace AdTests
