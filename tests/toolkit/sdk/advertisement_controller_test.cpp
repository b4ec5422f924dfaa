/*
 * Drives the ad controller through its full-screen ads, auto ads, banner, build types and interval
 * settings, against a fake ad network and a manual wall clock. Most tests start the controller,
 * run at least one frame so that it polls what the network has loaded, then make a request. The
 * fake network holds the completion until Finish, so a test decides when, or whether, an ad ends.
 * Outcomes are read from caller callbacks, controller events, backend counters, recorded analytics
 * and the engine's time scale. Run moves the wall clock and the frames together, while ClockAt
 * moves only the wall clock, which is what the interval between ads is measured on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ad_controller_fixture.h"
#include "engine/core/time.h"
#include "engine/platform/screen.h"
#include "toolkit/menu_manager/utils/safe_area.h"
#include "toolkit/sdk/internal/advertisement/simulated_advertisement_backend.h"

namespace AdTests {
namespace {

using DrovaneTools::BuildSetting;
using DrovaneTools::BuildType;
using DrovaneTools::Menus::Utils::SafeArea;

// The interval is compared in whole seconds and must be exceeded, not just reached. With a limit
// of 30, an ad asked for at 30.999 s still counts as 30 and is refused, and 31 is the first second
// that passes.
TEST_F(AdControllerTest, FullScreenAdsWaitMoreThanThirtyWholeSecondsFromInitialisationAndFromTheLastAd) {
    StartController();
    Run(0.1f);  // the availability poll publishes the loaded interstitial
    ASSERT_TRUE(ads->IsInterstitialAvailable());

    struct Ask {
        double at;  // seconds after the reference point
        bool shown;
    };
    // Counted for the whole test: a shown ad releases its caller later, when the network ends it.
    int released = 0;
    // Works on differences because both counters run through the whole test. The time is relative
    // to initializedAt, which the test later moves to the end of the first ad so that the same
    // helper measures from there.
    auto askAt = [&](const Ask& ask) {
        SCOPED_TRACE(ask.at);
        ClockAt(ask.at);
        const int before = backend->interstitialsShown, releasedBefore = released;
        ads->ShowInterstitial([&] { ++released; });
        EXPECT_EQ(backend->interstitialsShown - before, ask.shown ? 1 : 0);
        EXPECT_EQ(released - releasedBefore, ask.shown ? 0 : 1) << "a refused request releases its caller at once";
    };
    // The refusals come first because a shown ad stays in flight until Finish. They also show that
    // a refused request does not restart the interval: after refusals at 10, 30 and 30.999 s, the
    // request at 31 s still succeeds.
    for (const Ask& ask : {Ask{10, false}, Ask{30, false}, Ask{30.999, false}, Ask{31, true}})
        askAt(ask);
    EXPECT_EQ(CountDesign("AdsEstimation:Interstitial:Show"), 1u) << "refusals send no event";

    // The interval is counted again from the end of that ad.
    ClockAt(100);
    const int releasedBeforeEnd = released;
    backend->Finish(true);
    EXPECT_EQ(released - releasedBeforeEnd, 1) << "the shown ad releases its caller when it ends";
    // ClockAt counts from this field, so from here 31 means 31 s after the ad ended, which is 131
    // s after Initialize.
    initializedAt = clock.UnixMilliseconds();
    for (const Ask& ask : {Ask{29, false}, Ask{30, false}, Ask{31, true}})
        askAt(ask);
}

// Three forced requests: the first passes although only about 0.1 s has gone by since Initialize,
// the other two are stopped by an empty network and by the no-ads flag. The caller is called back
// in all three, so game code waiting on the callback cannot get stuck.
TEST_F(AdControllerTest, ForceSkipsOnlyTheInterval) {
    StartController();
    Run(0.1f);
    int calls = 0;
    ads->ShowInterstitial(true, "Forced", [&] { ++calls; });
    EXPECT_EQ(backend->interstitialsShown, 1) << "right after Initialize, forced";
    backend->Finish(true);
    EXPECT_EQ(calls, 1);

    backend->interstitialAvailable = false;
    // The controller answers from its last poll, so a change of the backend's flag needs a frame
    // before a request can see it.
    Run(0.1f);
    ads->ShowInterstitial(true, "Forced", [&] { ++calls; });
    EXPECT_EQ(backend->interstitialsShown, 1) << "nothing loaded";
    EXPECT_EQ(calls, 2);

    backend->interstitialAvailable = true;
    Run(0.1f);
    ads->debugNoAds = true;
    ads->ShowInterstitial(true, "Forced", [&] { ++calls; });
    EXPECT_EQ(backend->interstitialsShown, 1) << "a no-ads build";
    EXPECT_EQ(calls, 3);
}

TEST_F(AdControllerTest, AnInterstitialReportsItsStepsInOrderAndComesBackOnce) {
    StartController();
    Run(0.1f);
    std::vector<std::string> order;
    // Records whether the background is already active when the event is raised. The expected
    // "show:1" means that listeners find it up.
    ads->OnInterstitialShow.Add(
        [&] { order.push_back("show:" + std::to_string(Background()->sceneObject()->activeSelf())); });
    ads->OnInterstitialHide.Add([&] { order.push_back("hide"); });
    ClockAt(40);
    ads->ShowInterstitial("LevelEnd", [&] { order.push_back("callback"); });
    EXPECT_TRUE(Background()->sceneObject()->activeSelf());
    ClockAt(45);
    backend->Finish(true);
    EXPECT_EQ(order, (std::vector<std::string>{"show:1", "hide", "callback"}));
    EXPECT_FALSE(Background()->sceneObject()->activeSelf());
    // lastAdsAt holds Unix time in whole seconds, hence the division of the millisecond value. It
    // is the moment the ad ended, 45 s, and not the moment it was requested, 40 s.
    EXPECT_EQ(ads->lastAdsAt, (initializedAt + 45000) / 1000);
    // The whole list is compared, so an extra or reordered event fails too. Each step sends a
    // general event first and then one for the placement.
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{
                                  "AdsEstimation:Interstitial:Show",
                                  "AdsEstimation:Interstitial:Placement:LevelEnd:Show",
                                  "AdsEstimation:Interstitial:Completed",
                                  "AdsEstimation:Interstitial:Placement:LevelEnd:Completed",
                              }));
}

TEST_F(AdControllerTest, AnAdEndingInsideTheRequestLeavesNoBackgroundUp) {
    StartController();
    Run(0.1f);
    // The backend now calls the completion before its show call returns. The end is therefore
    // handled in the middle of the request, and whatever the controller does after that call must
    // not put the background or the show event back. The request comes about 0.1 s after
    // Initialize, so it also shows that rewarded videos do not wait for the interval.
    backend->completeAtOnce = true;
    std::vector<std::string> order;
    ads->OnRewardedShow.Add([&] { order.push_back("show"); });
    ads->OnRewardedHide.Add([&] { order.push_back("hide"); });
    ads->ShowRewardedVideo("Chest", [&](bool rewarded) { order.push_back(rewarded ? "rewarded" : "not"); });
    EXPECT_EQ(order, (std::vector<std::string>{"show", "hide", "rewarded"}));
    EXPECT_FALSE(Background()->sceneObject()->activeSelf());
}

// A network that never reports back: the player closes the loading background and the game goes
// on; when the ad does end after all, the caller is not called a second time.
TEST_F(AdControllerTest, ClosingTheLoadingBackgroundReleasesTheCallerOnceAndALateEndDoesNotCallAgain) {
    for (const bool rewarded : {false, true}) {
        SCOPED_TRACE(rewarded ? "rewarded video" : "interstitial");
        // Both passes share one controller, so the second also checks that a closed ad leaves
        // nothing behind that blocks the next request.
        if (!ads) StartController();
        Run(0.1f);
        // Far enough from Initialize and from the previous ad for the interstitial to pass the 30
        // s interval.
        ClockAt(rewarded ? 200 : 100);
        std::vector<bool> results;
        int hides = 0;
        ads->OnInterstitialHide.Add([&] { ++hides; });
        ads->OnRewardedHide.Add([&] { ++hides; });
        // The interstitial callback carries no result, so true is stored just to count the call.
        // Only the rewarded pass looks at the value.
        if (rewarded)
            ads->ShowRewardedVideo("Chest", [&](bool r) { results.push_back(r); });
        else
            ads->ShowInterstitial("LevelEnd", [&] { results.push_back(true); });
        ASSERT_TRUE(Background()->sceneObject()->activeSelf());
        Run(1.0f);
        EXPECT_TRUE(results.empty()) << "the ad has not ended";

        TapClose();
        EXPECT_FALSE(Background()->sceneObject()->activeSelf());
        ASSERT_EQ(results.size(), 1u);
        EXPECT_FALSE(rewarded && results[0]) << "closing earns no reward";
        EXPECT_EQ(hides, 0) << "the ad itself is not cancelled";

        // The completion is still held by the backend after the close. Its arrival raises the hide
        // event and records the end time, but the caller has already been released.
        backend->Finish(true);
        EXPECT_EQ(results.size(), 1u) << "the late end does not call the caller again";
        EXPECT_EQ(hides, 1);
        EXPECT_EQ(ads->lastAdsAt, clock.UnixSeconds());
        // The listeners capture hides, a local of this pass, by reference. Left in place, they
        // would write to a dead variable in the next pass.
        ads->OnInterstitialHide.Clear();
        ads->OnRewardedHide.Clear();
    }
}

// A full-screen ad is a screen of its own: game time stands still from the request until the ad
// ends or the player closes the loading background, and then runs at the scale it had before.
TEST_F(AdControllerTest, GameTimeStandsStillUnderAFullScreenAdUntilItEndsOrIsClosed) {
    enum class End { Finish, CloseBackground, AtOnce };
    struct Case {
        const char* name;
        bool rewarded;
        End end;
        // The scale to be restored afterwards. The 0.5 case tells a real restore from a plain
        // reset to 1.
        float scaleBefore;
    };
    const Case cases[] = {
        {"interstitial that ends", false, End::Finish, 1.0f},
        {"rewarded video that ends", true, End::Finish, 1.0f},
        {"interstitial closed by the player", false, End::CloseBackground, 1.0f},
        {"rewarded video closed by the player", true, End::CloseBackground, 1.0f},
        {"ad ended inside the request", false, End::AtOnce, 1.0f},
        {"game already slowed down", true, End::Finish, 0.5f},
    };
    StartController();
    Run(0.1f);
    double clockSeconds = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts 100 s after the previous one, the first at 200 s. A case itself runs
        // for about 3 s at most, so the interval has always passed.
        ClockAt(clockSeconds += 100);
        engine::Time::SetTimeScale(c.scaleBefore);
        backend->completeAtOnce = c.end == End::AtOnce;
        int calls = 0;
        if (c.rewarded)
            ads->ShowRewardedVideo("Chest", [&](bool) { ++calls; });
        else
            ads->ShowInterstitial("LevelEnd", [&] { ++calls; });
        // The ad is over before the request returns, so there is no paused stretch to observe,
        // only that the pause has been undone.
        if (c.end == End::AtOnce) {
            EXPECT_EQ(calls, 1);
            EXPECT_FALSE(ads->IsGamePausedForAds());
            EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.scaleBefore);
            continue;
        }
        EXPECT_TRUE(ads->IsGamePausedForAds());
        const float gameTime = engine::Time::time();
        // The frames still tick while the scale is 0: unscaled time goes on and game time does
        // not. The UI keeps working in that state too, which the tap on the close button below
        // depends on.
        Run(2.0f);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_EQ(engine::Time::time(), gameTime) << "no game time passes under the ad";
        EXPECT_GT(engine::Time::unscaledTime(), 2.0f);

        if (c.end == End::CloseBackground) {
            TapClose();
            EXPECT_EQ(calls, 1);
            EXPECT_FALSE(ads->IsGamePausedForAds()) << "the player is back in the game";
            EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.scaleBefore);
            // Lets the game run before the late end arrives, so that a second pause or a wrong
            // scale caused by that end would show in the checks below.
            Run(0.5f);
            backend->Finish(true);  // the late end changes nothing more
        } else {
            backend->Finish(true);
        }
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(ads->IsGamePausedForAds());
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.scaleBefore);
        Run(0.5f);
        EXPECT_GT(engine::Time::time(), gameTime) << "game time runs again";
    }
}

// The touch manager never hears a touch the UI keeps, yet it is the player's touch all the same.
TEST_F(AdControllerTest, ATouchTheUiKeepsStillRestartsTheIdleCount) {
    StartController();
    Run(1.0f);
    int clicks = 0;
    CountingButton("Menu Button", nullptr, {200, 250}, clicks);  // above the banner
    Run(5.0f);
    // Read after five idle seconds. A restart moves the value to the time of the tap, at least
    // about 5 s later, so a margin of 4 s is enough to tell the two apart.
    const float before = ads->autoAdsLastInteraction;
    Tap({200, 250});
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(ads->autoAdsLastInteraction, before + 4.0f);
}

// The same through the simulated network set to lose every completion.
TEST_F(AdControllerTest, ASimulatedAdThatNeverEndsIsLeftByTheCloseButton) {
    Drovane::Internal::Advertisement::SimulatedAdvertisementSettings lossy;
    // Equal bounds fix the load time at 1 s, and fill rates of 1 make every load succeed, so the 3
    // s run below is sure to find a video. This backend takes the place of the fake one, so the
    // test must not look at the fixture's backend counters.
    lossy.loadSecondsMin = lossy.loadSecondsMax = 1.0f;
    lossy.interstitialFillRate = lossy.rewardedVideoFillRate = 1.0f;
    lossy.noCompletionRate = 1.0f;
    DrovaneInternal::Advertisement().SetBackend(
        std::make_unique<Drovane::Internal::Advertisement::SimulatedAdvertisementBackend>(lossy),
        "simulated");
    DrovaneInternal::Advertisement().Initialize();
    StartController();
    Run(3.0f);
    ASSERT_TRUE(ads->IsRewardedVideoAvailable());

    std::vector<bool> results;
    ads->ShowRewardedVideo("Chest", [&](bool r) { results.push_back(r); });
    // A full minute without a report shows that the controller has no timeout of its own here: the
    // caller waits until the player closes the background.
    Run(60.0f);
    EXPECT_TRUE(results.empty()) << "the video never reports back";
    EXPECT_TRUE(Background()->sceneObject()->activeSelf());
    TapClose();
    EXPECT_EQ(results, std::vector<bool>{false});
    Run(60.0f);
    EXPECT_EQ(results, std::vector<bool>{false});
    // Closing the background is not reported as a cancelled ad. These events belong to the
    // network's own report, which does not come here.
    EXPECT_EQ(
        CountDesign("AdsEstimation:Rewarded:Completed") + CountDesign("AdsEstimation:Rewarded:Cancelled"),
        0u);
}

TEST_F(AdControllerTest, AutoAdsCountIdleTimeFromTheLastTouchDownAndFromTheEndOfTheAutoAd) {
    StartController();
    Run(31.0f);  // past the interval from Initialize
    // Switching auto ads on does not show one at once, although 31 s have already gone by without
    // a touch.
    ads->SetAutoAds(true, "Idle");
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::NeverSleep);

    Run(20.0f);
    // A finger down (and up) through the touch manager restarts the count.
    touches->Down(0, {50, 50});
    Run(0.05f);
    const float touchedAt = engine::Time::time();  // the frame that heard the touch-down
    Run(0.05f);
    touches->Up(0, {50, 50});
    Run(29.45f);
    EXPECT_EQ(backend->interstitialsShown, 0) << "29.5 s after the touch";
    Run(1.0f);
    EXPECT_EQ(backend->interstitialsShown, 1);
    // Game time stands still under a full-screen ad, so time() still reads the moment the ad came
    // up, however long the run went on after it.
    EXPECT_GT(engine::Time::time(), touchedAt + 30.0f);
    EXPECT_EQ(CountDesign("AdsEstimation:Interstitial:Placement:Idle:Show"), 1u);
    EXPECT_TRUE(ads->autoAdsDisplayed);

    Run(60.0f);
    EXPECT_EQ(backend->interstitialsShown, 1) << "one auto ad in flight at a time";
    backend->Finish(true);
    const float endedAt = engine::Time::time();
    EXPECT_FALSE(ads->autoAdsDisplayed);
    Run(29.8f);
    EXPECT_EQ(backend->interstitialsShown, 1) << "not yet 30 s after the auto ad ended";
    Run(1.5f);
    EXPECT_EQ(backend->interstitialsShown, 2);
    EXPECT_GT(engine::Time::time() - endedAt, 30.0f);

    backend->Finish(true);
    ads->SetAutoAds(false, "Idle");
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::SystemSetting);
    // Three times the idle limit, with nothing left to trigger an ad.
    Run(90.0f);
    EXPECT_EQ(backend->interstitialsShown, 2);
}

TEST_F(AdControllerTest, TheBannerComesAfterFiveSecondsAndLiftsTheSafeArea) {
    StartController();
    Run(4.9f);
    EXPECT_EQ(backend->bannersShown, 0);
    EXPECT_FALSE(ads->IsBannerDisplayed());
    Run(0.3f);
    EXPECT_EQ(backend->bannersShown, 1);
    EXPECT_TRUE(ads->IsBannerDisplayed());
    EXPECT_EQ(SafeArea::adsHeight, 168.0f);
    EXPECT_EQ(CountDesign("AdsEstimation:Banner:Show"), 1u);

    // A forced request goes to the network even while a banner is displayed, so the backend's
    // count rises to 2.
    ads->ShowBanner(true);
    EXPECT_EQ(CountDesign("AdsEstimation:Banner:Show"), 1u) << "a forced request sends no event";
    Run(0.1f);
    EXPECT_EQ(backend->bannersShown, 2);

    ads->HideBanner();
    Run(0.1f);
    EXPECT_FALSE(ads->IsBannerDisplayed());
    EXPECT_EQ(SafeArea::adsHeight, 0.0f);
    EXPECT_EQ(CountDesign("AdsEstimation:Banner:Hide"), 1u);
    // The loop started at Initialize asks again at its next retry, 15 s after the first request.
    Run(14.0f);
    EXPECT_FALSE(ads->IsBannerDisplayed());
    // About 5.4 s had passed at the hide and 19.4 s at the check above. The first request came at
    // 5 s, so the retry is due at 20 s and this last second crosses it.
    Run(1.0f);
    EXPECT_TRUE(ads->IsBannerDisplayed());
}

// A maximum of 2.5 gives 3 retries, so 4 requests with the first one, and 0 still gives one retry.
// An infinite maximum does not end the loop, and its 12 is just what fits in the time run.
TEST_F(AdControllerTest, TheBannerLoopRetriesOneTimeMoreThanTheWholePartOfItsMaximum) {
    struct Case {
        float maximum;
        int retries;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    for (const Case c : {Case{0.0f, 1}, Case{2.5f, 3}, Case{3.0f, 4}, Case{infinity, 12}}) {
        SCOPED_TRACE(c.maximum);
        if (!ads) {
            // Set before Initialize so that the start-up banner loop does not add its own requests
            // to the count.
            StartController([](Advertisement& controller) { controller.showBannerAtStart = false; });
            ads->OnBannerDisplayed.Add([this] { ads->HideBanner(); });  // each retry then asks again
        }
        const size_t before = CountDesign("AdsEstimation:Banner:Show");
        ads->showBannerRetryMax = c.maximum;
        ads->ShowBannerRetryAuto(1.0f);
        // The first request comes at 1 s and retry n at 1 + 15 n, so the twelfth falls at 181 s,
        // within the 182 s run, and a thirteenth would need 196 s.
        Run(1.0f + 15.0f * 12 + 1.0f);
        EXPECT_EQ(CountDesign("AdsEstimation:Banner:Show") - before, static_cast<size_t>(1 + c.retries));
        ads->StopAllRoutines();  // the endless loop of the last case
    }
}

TEST_F(AdControllerTest, AvailabilityFlipsRaiseEachEventOnceInTheFrameThePollChanges) {
    StartController();
    std::vector<std::string> events;
    ads->OnRewardedVideoAvailable.Add([&] { events.push_back("available"); });
    ads->OnRewardedVideoNotAvailable.Add([&] { events.push_back("not available"); });
    ads->OnInterstitialAvailable.Add([&] { events.push_back("interstitial"); });
    // Keeps the interstitial listener quiet, so the shared list holds rewarded events only.
    backend->interstitialAvailable = false;

    const std::vector<bool> polls{true, true, false, false, false, true, true};
    std::vector<std::string> expected;
    for (size_t i = 0; i < polls.size(); ++i) {
        backend->rewardedAvailable = polls[i];
        world->Tick(kFrame);
        EXPECT_EQ(ads->IsRewardedVideoAvailable(), polls[i]) << "frame " << i;
        // The controller starts out as not available, so the first poll that finds a video counts
        // as a change. The seven polls give three events: available, not available, available.
        if (i == 0 || polls[i] != polls[i - 1]) expected.push_back(polls[i] ? "available" : "not available");
        EXPECT_EQ(events, expected) << "frame " << i;
    }
}

TEST_F(AdControllerTest, AUaBuildGrantsRewardsAtOnceAndShowsNothing) {
    // The controller takes its flags from the build type when it is created, so the override has
    // to come before StartController.
    BuildSetting::SetBuildTypeOverride(BuildType::UA);
    engine::LogCapture log;
    StartController();
    EXPECT_TRUE(ads->DebugNoAds());
    Run(0.1f);
    std::vector<bool> results;
    ads->ShowRewardedVideo("Chest", [&](bool r) { results.push_back(r); });
    EXPECT_EQ(results, std::vector<bool>{true});
    // Past the interval, so the time since Initialize cannot be the reason why no interstitial is
    // shown.
    ClockAt(100);
    int calls = 0;
    ads->ShowInterstitial("LevelEnd", [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    // Long enough for the banner, due after 5 s, to have appeared in a build with ads.
    Run(40.0f);
    EXPECT_EQ(backend->rewardedShown + backend->interstitialsShown + backend->bannersShown, 0);
    EXPECT_FALSE(ads->IsBannerDisplayed());
    EXPECT_EQ(SafeArea::adsHeight, 0.0f);
    EXPECT_TRUE(DesignEvents().empty());
    EXPECT_FALSE(log.Contains("[EasyPlexaAdvertisement]")) << "no debug log outside development builds";
}

TEST_F(AdControllerTest, BuildTypesSwitchTheLogAndTheAds) {
    struct Case {
        BuildType type;
        bool log, noAds;
    };
    for (const Case c : {Case{BuildType::Development, true, false}, Case{BuildType::UA, false, true},
                         Case{BuildType::SoftLaunch, false, false}, Case{BuildType::Launch, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        BuildSetting::SetBuildTypeOverride(c.type);
        engine::SceneObject* host = world->CreateObject("Controller");
        auto* controller = host->AddComponent<Advertisement>();
        EXPECT_EQ(controller->debugEnableLog, c.log);
        EXPECT_EQ(controller->debugNoAds, c.noAds);
        // Captured only after the controller exists, so creation messages stay out and just the
        // ShowBanner line is looked for. The no-ads check comes before that message, so it needs
        // both logging and ads switched on.
        engine::LogCapture log;
        controller->ShowBanner(false);
        EXPECT_EQ(log.Contains("[EasyPlexaAdvertisement] [Banner] Show"), c.log && !c.noAds);
        world->Destroy(host);
        world->Tick(kFrame);
    }
}

TEST_F(AdControllerTest, TheIntervalStaticsComeFromTheControllerWhenItIsCreated) {
    engine::SceneObject* host = world->CreateObject("Controller");
    // An inactive host holds back the controller's start-up step, leaving time to change the
    // fields before they are copied into the statics. Activating the host does the copy, and until
    // then showAdsEvery still reads 30.
    host->SetActive(false);
    auto* controller = host->AddComponent<Advertisement>();
    controller->_showAdsEvery = 5;
    controller->_autoAdsEvery = 7;
    controller->_autoAdsEnable = false;
    controller->_autoAdsForceNoSleep = false;
    EXPECT_EQ(Advertisement::showAdsEvery, 30);
    host->SetActive(true);
    EXPECT_EQ(Advertisement::showAdsEvery, 5);
    EXPECT_EQ(Advertisement::autoAdsEvery, 7);
    EXPECT_FALSE(Advertisement::autoAdsEnable);
    EXPECT_FALSE(Advertisement::autoAdsForceNoSleep);
    controller->Initialize();
    Run(0.1f);
    // This controller is not made by StartController, so ads stays null and initializedAt keeps
    // the fixture's start time, which is also when Initialize ran. Six seconds exceed the new
    // limit of 5 but would fail the usual 30.
    ClockAt(6);
    int calls = 0;
    controller->ShowInterstitial([&] { ++calls; });
    EXPECT_EQ(backend->interstitialsShown, 1) << "5 s apart now";
    controller->SetAutoAds(true, "Idle");
    // With the no-sleep setting off, asking for auto ads leaves the screen's sleep timeout to the
    // system.
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::SystemSetting);
}

}  // namespace
}  // namespace AdTests
