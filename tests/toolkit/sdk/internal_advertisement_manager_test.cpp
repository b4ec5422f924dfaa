/*
 * Drives the advertisement manager against a fake backend and checks what the caller, the backend,
 * the log and the analytics journal each see. A test installs the fake with UseFake(), sends
 * requests through Internal(), and then ends an ad by hand by invoking the callback the fake has
 * kept for it. This makes each step explicit: request, backend call, completion, restart of the
 * gap between interstitials. Time passes when a test advances the clock, so the limit of the gap
 * can be hit exactly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/toolkit/sdk/ad_fixture.h"
#include "toolkit/sdk/drovane_custom_constants.h"

namespace AdTests {
namespace {

using Manager = Drovane::Internal::Advertisement::AdvertisementManager;

// Gives these tests a suite name of their own; the world, clock, resources, fake backend and
// AdLines() they use are inherited from AdFixture.
class InternalAdvertisementManagerTest : public AdFixture {};

// The gap between full-screen ads: counted from the end of the last one, by local wall-clock time,
// InterstitialDelay (30) seconds; the backend is not even asked while it runs.
TEST_F(InternalAdvertisementManagerTest, FullScreenAdsAreKeptInterstitialDelayApart) {
    // firstIsRewarded picks the ad that starts the gap, secondsAfterItEnded says how long after
    // its end the interstitial is asked for, and shown tells whether that request should reach the
    // backend.
    const struct {
        const char* what;
        bool firstIsRewarded;
        double secondsAfterItEnded;
        bool shown;
    } cases[] = {
        {"interstitial, 10 s later", false, 10.0, false},
        {"interstitial, 29.999 s later", false, 29.999, false},
        {"interstitial, exactly 30 s later", false, 30.0, true},
        {"interstitial, 31 s later", false, 31.0, true},
        {"rewarded video, 5 s later", true, 5.0, false},
        {"rewarded video, 30 s later", true, 30.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world = std::make_unique<engine::World>();  // a fresh SDK state: the first ad is never held
        clock.SetUtcOffsetMinutes(120);             // only differences of local time count
        FakeBackend& fake = UseFake();

        // Collects the answers to both requests in order, so its size also tells whether the
        // second completion has run.
        std::vector<bool> results;
        if (c.firstIsRewarded) {
            Internal().ShowRewardedVideo([&](bool r) { results.push_back(r); });
            clock.AdvanceSeconds(15);  // the ad plays; the gap starts when it ends
            fake.rewardedVideos.at(0)(true);
        } else {
            Internal().ShowInterstitial([&](bool r) { results.push_back(r); });
            // The 15 seconds of play are not part of the gap: in the 29.999 s case the second
            // request comes 44.999 s after the first one was made and is still held back.
            clock.AdvanceSeconds(15);
            fake.interstitials.at(0)(true);
        }
        // The first ad must have ended and reported before a gap can be measured, so the case
        // stops here if it has not.
        ASSERT_EQ(results, std::vector<bool>{true});

        // 29.999 leaves the request one millisecond short of the 30 seconds and 30.0 lands on
        // them, so the limit itself already counts as elapsed.
        clock.AdvanceSeconds(c.secondsAfterItEnded);
        // Forgets the first ad's calls; what the list holds afterwards was caused by the second
        // request.
        fake.calls.clear();
        Internal().ShowInterstitial([&](bool r) { results.push_back(r); });
        if (c.shown) {
            EXPECT_EQ(fake.calls, std::vector<std::string>{"ShowInterstitial"});
            EXPECT_EQ(results.size(), 1u) << "the completion waits for the ad";
        } else {
            EXPECT_TRUE(fake.calls.empty()) << "held back before the backend";
            EXPECT_EQ(results, (std::vector<bool>{true, false})) << "false at once";
        }
    }
}

// One second after an interstitial has ended, a rewarded video goes through while another
// interstitial is refused. The ad that opened the gap reported false, so the gap depends on an ad
// having ended and not on its success.
TEST_F(InternalAdvertisementManagerTest, RewardedVideosAreNotHeldBackAndAFailedAdStillRestartsTheGap) {
    FakeBackend& fake = UseFake();
    std::vector<bool> results;
    Internal().ShowInterstitial([&](bool r) { results.push_back(r); });
    fake.interstitials.at(0)(false);  // the ad did not play: still a full-screen attempt that ended
    clock.AdvanceSeconds(1);
    Internal().ShowRewardedVideo([&](bool r) { results.push_back(r); });
    EXPECT_EQ(fake.rewardedVideos.size(), 1u) << "the gap is for interstitials only";
    Internal().ShowInterstitial([&](bool r) { results.push_back(r); });
    // Still the failed first ad alone; the second request did not get as far as the fake.
    EXPECT_EQ(fake.interstitials.size(), 1u);
    // Two answers to three requests: false from the ad that failed and false from the interstitial
    // held back. The rewarded video has not been ended by the test, so its completion has not run.
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
}

// Sets the delay to 5 seconds in the constants asset and tries both sides of that limit: 4.9 s
// after the ad is refused, 4.9 + 0.1 = 5 s is shown.
TEST_F(InternalAdvertisementManagerTest, TheGapComesFromTheConstantsAsset) {
    // The asset is given as a function that builds the constants, and it is registered before the
    // first request so that the manager finds it when it needs the delay.
    resources->Add(DrovaneInternal::kConstantsResource, [] {
        auto constants = std::make_unique<Drovane::DrovaneCustomConstants>();
        constants->InterstitialDelay = 5;
        return constants;
    });
    FakeBackend& fake = UseFake();
    Internal().ShowInterstitial({});
    fake.interstitials.at(0)(true);
    clock.AdvanceSeconds(4.9);
    Internal().ShowInterstitial({});
    EXPECT_EQ(fake.interstitials.size(), 1u);
    // The refused request at 4.9 s did not restart the gap; had it done so, the next one would be
    // held back as well.
    clock.AdvanceSeconds(0.1);
    Internal().ShowInterstitial({});
    EXPECT_EQ(fake.interstitials.size(), 2u);
}

// The completion reaches the caller first; the gap is restarted after it, so a caller that asks
// for the next ad from inside its completion is held back.
TEST_F(InternalAdvertisementManagerTest, ACompletionReachesTheCallerOnceBeforeTheGapRestarts) {
    FakeBackend& fake = UseFake();
    std::vector<std::string> seen;
    Internal().ShowInterstitial([&](bool r) {
        seen.push_back(std::string("done ") + (r ? "true" : "false"));
        // The lowest int64 value means that no full-screen ad has ended yet. Reading it inside the
        // completion shows whether the manager stores the end time before or after it calls the
        // caller.
        seen.push_back(Internal().LastInterstitialShowedMs() == std::numeric_limits<int64_t>::min()
                           ? "gap not yet restarted"
                           : "gap restarted");
    });
    fake.interstitials.at(0)(true);
    // If this second report ran the completion again, seen would hold four entries instead of two.
    fake.interstitials.at(0)(true);  // a backend reporting twice
    EXPECT_EQ(seen, (std::vector<std::string>{"done true", "gap not yet restarted"}));
}

// With no backend each request fails at once and writes its text once; the texts are the system's
// own, including the short form on the rewarded and test-suite paths.
TEST_F(InternalAdvertisementManagerTest, WithoutABackendEveryRequestFailsSoftlyWithItsText) {
    Internal().SetBackend(nullptr, "none");
    // The two texts differ by a single letter, "not present" against "no present", so the expected
    // logs below also tell which of them a path uses.
    const std::string full = Manager::kNoConfiguration;
    const std::string shortForm = Manager::kNoConfigurationShort;
    EXPECT_EQ(full, "Advertisement configuration not present");
    EXPECT_EQ(shortForm, "Advertisement configuration no present");

    // One call: its answer or completion result, and what the log held when the completion ran.
    struct Outcome {
        // Stays empty for calls that neither answer nor report a result, such as Initialize.
        std::optional<bool> result;
        // Left empty by the cases that record no completion, which skips the check on the log at
        // the end of the loop.
        std::optional<size_t> logLinesAtCallback;
    };
    // One row per manager call: run performs it, log lists the exact lines it must write, and
    // result is the answer or completion value expected.
    struct Case {
        const char* call;
        std::function<Outcome(Manager&, const engine::LogCapture&)> run;
        std::vector<std::string> log;
        std::optional<bool> result;
    };
    // Wraps the value of a call that answers directly and has no completion.
    auto answer = [](bool value) { return Outcome{value, std::nullopt}; };
    const Case cases[] = {
        {"Initialize",
         [](Manager& m, auto&) {
             m.Initialize();
             return Outcome{};
         },
         {full},
         std::nullopt},
        {"IsInterstitialAvailable",
         [&](Manager& m, auto&) { return answer(m.IsInterstitialAvailable()); },
         {full},
         false},
        {"IsRewardedVideoAvailable",
         [&](Manager& m, auto&) { return answer(m.IsRewardedVideoAvailable()); },
         {full},
         false},
        {"ShowInterstitial",
         [](Manager& m, const engine::LogCapture& log) {
             // out is a local filled by the completion while ShowInterstitial is still running. A
             // completion that came after the return would leave the result empty and fail the
             // comparison, so the row also checks that the refusal is immediate.
             Outcome out;
             m.ShowInterstitial([&](bool r) { out = {r, log.All().size()}; });
             return out;
         },
         {full},
         false},
        {"ShowRewardedVideo",
         [](Manager& m, const engine::LogCapture& log) {
             Outcome out;
             m.ShowRewardedVideo([&](bool r) { out = {r, log.All().size()}; });
             return out;
         },
         {shortForm},
         false},
        {"ShowBanner",
         [](Manager& m, const engine::LogCapture& log) {
             Outcome out;
             // The banner callback carries no success flag, so true means just that it ran: the
             // caller is told even when there is no backend to show a banner.
             m.ShowBanner([&] { out = {true, log.All().size()}; });
             return out;
         },
         {full},
         true},
        {"ShowTestSuite",
         [](Manager& m, auto&) {
             m.ShowTestSuite();
             return Outcome{};
         },
         {shortForm},
         std::nullopt},
        {"HideBanner",
         [](Manager& m, auto&) {
             // This call and the two rows after it expect an empty log: without a backend they do
             // nothing visible and stay silent.
             m.HideBanner({});
             return Outcome{};
         },
         {},
         std::nullopt},
        {"RefreshUserConsent",
         [](Manager& m, auto&) {
             m.RefreshUserConsent(true);
             return Outcome{};
         },
         {},
         std::nullopt},
        {"IsSdkInitialized", [&](Manager& m, auto&) { return answer(m.IsSdkInitialized()); }, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        for (int call = 0; call < 2; ++call) {  // every call logs again, once
            // A new capture for each call keeps the two rounds apart, so a text written the first
            // time alone would fail the second round.
            engine::LogCapture log;
            const Outcome outcome = c.run(Internal(), log);
            EXPECT_EQ(log.All(), c.log);
            EXPECT_EQ(outcome.result, c.result);
            if (outcome.logLinesAtCallback) {
                EXPECT_EQ(*outcome.logLinesAtCallback, 0u) << "the callback runs before the text is logged";
            }
        }
    }
}

// The order is observed from inside the caller's callback, which counts the journal lines written
// so far; four at that moment means the analytics line was already there.
TEST_F(InternalAdvertisementManagerTest, ABannerShownIsReportedToAnalyticsBeforeTheCallerHears) {
    FakeBackend& fake = UseFake();
    size_t recordsWhenDone = 0;
    int done = 0;
    Internal().ShowBanner([&] {
        ++done;
        recordsWhenDone = AdLines().size();
    });
    EXPECT_EQ(done, 0);
    fake.banners.at(0)();
    fake.banners.at(0)();  // a second report changes nothing
    // Two reports lead to one callback, and the journal below likewise holds one completed line
    // and one analytics line.
    EXPECT_EQ(done, 1);
    // The banner report of the game-analytics adapter (an attribution adapter joins at start-up).
    EXPECT_EQ(AdLines(),
              (std::vector<std::string>{"request banner fake default", "show banner fake default",
                                        "completed banner fake default", "show banner default default"}));
    EXPECT_EQ(recordsWhenDone, 4u);

    // Drops the ShowBanner call, so the comparison below covers just the three calls that follow.
    fake.calls.clear();
    Internal().HideBanner([] { FAIL() << "the hide callback is not passed on"; });
    Internal().ShowTestSuite();
    Internal().RefreshUserConsent(false);
    EXPECT_EQ(fake.calls,
              (std::vector<std::string>{"HideBanner", "ShowTestSuite", "RefreshUserConsent(false)"}));
}

TEST_F(InternalAdvertisementManagerTest, AvailabilityAndStartAreTheBackendsAnswers) {
    FakeBackend& fake = UseFake();
    EXPECT_FALSE(Internal().IsSdkInitialized());
    fake.MarkInitialized();
    EXPECT_TRUE(Internal().IsSdkInitialized());
    // The two kinds are set to opposite values, so a manager that mixed them up would fail in both
    // rounds.
    for (bool available : {true, false}) {
        fake.interstitialAvailable = available;
        fake.rewardedAvailable = !available;
        EXPECT_EQ(Internal().IsInterstitialAvailable(), available);
        EXPECT_EQ(Internal().IsRewardedVideoAvailable(), !available);
    }
}

// Every request, refusal and result reaches the journal as an ad event naming the backend.
TEST_F(InternalAdvertisementManagerTest, EveryAdStepIsJournaled) {
    // A request line is followed by show or refused, and a shown ad by completed or failed once
    // the fake ends it.
    FakeBackend& fake = UseFake();
    Internal().ShowInterstitial({}, "shop");
    fake.interstitials.at(0)(true);
    // The clock has not moved since the first ad ended, so this gives a request and a refused line
    // but no show line.
    Internal().ShowInterstitial({}, "shop");  // within the gap
    Internal().ShowRewardedVideo({}, "doubleMoney");
    fake.rewardedVideos.at(0)(false);
    Internal().ShowBanner({});
    fake.banners.at(0)();
    Internal().HideBanner({});
    // The backend's name in the journal comes from this call, so the lines change from fake to
    // none.
    Internal().SetBackend(nullptr, "none");
    // Even with no backend the request is journaled before it is refused; as no placement is
    // given, the line says default.
    Internal().ShowRewardedVideo({});
    EXPECT_EQ(AdLines(), (std::vector<std::string>{
                             "request interstitial fake shop",
                             "show interstitial fake shop",
                             "completed interstitial fake shop",
                             "request interstitial fake shop",
                             "refused interstitial fake shop",
                             "request rewarded-video fake doubleMoney",
                             "show rewarded-video fake doubleMoney",
                             "failed rewarded-video fake doubleMoney",
                             "request banner fake default",
                             "show banner fake default",
                             "completed banner fake default",
                             "show banner default default",  // the analytics report of the banner
                             "hide banner fake default",
                             "request rewarded-video none default",
                             "refused rewarded-video none default",
                         }));
}

}  // namespace
}  // namespace AdTests
