/*
 * Plays the ads example as a user would and checks what the screen, the ad service and the
 * recorded analytics say afterwards. The fixture puts a manual clock, an in-memory preference
 * store, a recorder and scripted touches in place, then runs start-up and builds the scene. The
 * clock moves only inside Run, so a test chooses how many seconds the banner, video and
 * interstitial waits have seen. Tap measures its target at the moment of the tap, so it still hits
 * buttons the banner has moved.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/data/resources.h"
#include "engine/input/input.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/platform/screen.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "examples/ads/ads_example.h"
#include "examples/example_scene.h"
#include "toolkit/core/startup.h"
#include "toolkit/sdk/internal/advertisement/hide_button.h"
#include "toolkit/sdk/plexa_manager/advertisement.h"
#include "toolkit/sdk/services/analytics_recorder.h"
#include "toolkit/sdk/services/analytics_services.h"

namespace {

using DrovaneTools::Examples::AdsExample;
using DrovaneTools::PlexaManager::Advertisement;

// The example as the program opens it: the real start-up with its preview ad backend, on the
// default 540 x 960 screen, touched through scripted fingers, with the wall clock following the
// frames.
class AdsExampleTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::Reset();
        // A fresh store for each test, so that nothing one test saves reaches the next.
        engine::Prefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
        engine::Clock::Install(&clock);
        // Installed before start-up, so that what start-up reports lands in the recorder as well.
        recorder = Drovane::Services::AnalyticsRecorder::Install();
        touches = std::make_shared<engine::ScriptedTouchSource>();
        engine::Input::SetSource(touches);
        DrovaneTools::RunStartup(world);
        const DrovaneTools::Examples::ExampleScene* scene =
            DrovaneTools::Examples::FindExampleScene("AdsExample");
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(scene->build(world));
        example = world.FindFirstObjectOfType<AdsExample>();
        ASSERT_NE(example, nullptr);
        // Two frames, so that the scene has run before a test reads its layout.
        Run(0.1f);
    }
    void TearDown() override {
        Drovane::Services::AnalyticsServices::UseJournal();
        // The clock is a member of the fixture and dies with it, so the engine must let go of it
        // here.
        engine::Clock::Install(nullptr);
        engine::Prefs::SetStore(nullptr);
        engine::Screen::Reset();
    }

    void Run(float seconds) {
        // Adding a half before the cast rounds to the nearest whole frame: 5.3 s gives 106 frames,
        // and a float quotient just under 106 does not lose one. The clock moves first, so each
        // tick sees the time at the end of its frame.
        for (int i = 0; i < static_cast<int>(seconds / 0.05f + 0.5f); ++i) {
            clock.AdvanceSeconds(0.05);
            world.Tick(0.05f);
        }
    }
    // The path starts below the Ads Example object. A wrong path is recorded as a failure and
    // gives null.
    engine::RectTransform* Find(const std::string& path) {
        engine::Transform* t = world.FindObject("Ads Example")->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->sceneObject()->GetComponent<engine::RectTransform>() : nullptr;
    }
    // A finger on the middle of a rectangle, through the UI event system.
    void Tap(engine::RectTransform* rect) {
        const engine::Rect r = rect->WorldRect();
        const engine::Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
        touches->Down(0, at);
        // The press gets a frame of its own, so that the release is seen in a later one. A whole
        // tap takes 0.1 s.
        Run(0.05f);
        touches->Up(0, at);
        Run(0.05f);
    }
    std::string Status() const { return example->status->text; }
    size_t CountDesign(const std::string& id) const {
        size_t n = 0;
        for (const auto& r : recorder->Of("game-analytics", "design"))
            n += r["id"].get<std::string>() == id;
        return n;
    }

    engine::ManualClock clock;
    std::shared_ptr<Drovane::Services::AnalyticsRecorder> recorder;
    std::shared_ptr<engine::ScriptedTouchSource> touches;
    engine::World world;
    AdsExample* example = nullptr;
};

TEST_F(AdsExampleTest, TheBannerArrivesAfterFiveSecondsAndTheButtonsMoveAboveIt) {
    engine::RectTransform* interstitial = Find("Panel/SafeArea/Interstitial");
    const float bottomBefore = interstitial->WorldRect().y;
    EXPECT_NE(Status().find("banner: hidden"), std::string::npos);
    Run(5.3f);
    ASSERT_TRUE(Advertisement::Instance()->IsBannerDisplayed());
    // Screen y grows upwards, so a button pushed up by the banner has a larger y and the lift is
    // positive.
    const float lifted = interstitial->WorldRect().y - bottomBefore;
    EXPECT_NEAR(lifted, 168.0f, 0.5f) << "the configured banner height, in screen pixels";
    EXPECT_NE(Status().find("banner: shown"), std::string::npos);
    EXPECT_NE(Status().find("lifted 168 px"), std::string::npos);
    // The readout hangs from the top and stays put.
    EXPECT_NEAR(Find("Panel/SafeArea/Readout")->WorldRect().yMax(), 960.0f - 14.0f, 0.5f);

    Tap(Find("Panel/SafeArea/Hide banner"));
    EXPECT_FALSE(Advertisement::Instance()->IsBannerDisplayed());
    EXPECT_NEAR(interstitial->WorldRect().y, bottomBefore, 0.5f);
}

TEST_F(AdsExampleTest, PretendingNoVideoSpinsTheIconAndBlocksTheButtonUntilTheVideoIsBack) {
    engine::RectTransform* rewarded = Find("Panel/SafeArea/Watch/Rewarded");
    auto* icon = rewarded->transform()->Find("Icon")->sceneObject()->GetComponent<engine::Image>();
    auto* button = rewarded->sceneObject()->GetComponent<engine::Button>();
    EXPECT_EQ(icon->sprite, "ui/ads/video.png");

    Tap(Find("Panel/SafeArea/Pretend no video"));
    EXPECT_EQ(icon->sprite, "ui/ads/waiting.png");
    EXPECT_FALSE(button->interactable);
    // Six frames of turning; the angle is only required to have left zero, and the second tap
    // below must set it back.
    Run(0.3f);
    EXPECT_NE(icon->transform()->localEulerAngles().z, 0.0f) << "turning";
    Tap(Find("Panel/SafeArea/Pretend no video"));
    EXPECT_EQ(icon->sprite, "ui/ads/video.png");
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(icon->transform()->localEulerAngles().z, 0.0f);
}

TEST_F(AdsExampleTest, WatchingThePreviewVideoToItsEndPaysTheRewardAndOffersToDoubleIt) {
    EXPECT_FALSE(example->offer->activeInHierarchy()) << "nothing to double before a video";
    EXPECT_EQ(CountDesign("AdsEstimation:Rewarded:Placement:AdsExampleDouble:Propose"), 0u);
    Tap(Find("Panel/SafeArea/Watch/Rewarded"));
    auto* hide = world.FindFirstObjectOfType<Drovane::Internal::Advertisement::HideButton>();
    ASSERT_NE(hide, nullptr) << "the preview overlay is up";
    Run(7.2f);  // a rewarded preview can be closed after 7 s
    ASSERT_TRUE(hide->Clickable());
    Tap(hide->sceneObject()->GetComponent<engine::RectTransform>());
    Run(0.1f);
    EXPECT_EQ(example->coins, AdsExample::kReward);
    EXPECT_TRUE(example->offer->activeSelf());
    // The count went from 0 to 1, so the proposal is reported when the offer appears, and once.
    EXPECT_EQ(CountDesign("AdsEstimation:Rewarded:Placement:AdsExampleDouble:Propose"), 1u);
    EXPECT_NE(Status().find("coins: 50"), std::string::npos);

    // Declining waits for the No button: a second of real time.
    engine::RectTransform* no = Find("Panel/SafeArea/Offer/No, thanks");
    // This tap ends about 0.2 s after the offer opened, well inside the wait, and must leave it
    // open.
    Tap(no);
    EXPECT_TRUE(example->offer->activeSelf());
    Run(1.0f);
    Tap(no);
    EXPECT_FALSE(example->offer->activeSelf());
}

TEST_F(AdsExampleTest, AnInterstitialAskedForTooEarlyIsRefusedAndSaysWhy) {
    Tap(Find("Panel/SafeArea/Interstitial"));
    EXPECT_NE(Status().find("too early"), std::string::npos);
    EXPECT_EQ(world.FindFirstObjectOfType<Drovane::Internal::Advertisement::HideButton>(), nullptr);
    // Long enough for the interstitial to be allowed. The banner arrives during this wait and
    // lifts the button, so the next tap has to measure it again.
    Run(31.0f);
    Tap(Find("Panel/SafeArea/Interstitial"));
    EXPECT_NE(world.FindFirstObjectOfType<Drovane::Internal::Advertisement::HideButton>(), nullptr);
}

}  // namespace
