/*
 * Checks how AnalyticsManager passes reports on to its game metrics and attribution adapters, by
 * comparing the JSON lines that reach the recorder. The attribution adapter is a component in the
 * test's World and joins the manager's list at Initialize, so the tests look at behaviour before
 * and after that call. They also cover a repeated Initialize and the loss of the component.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "tests/toolkit/sdk/analytics_fixture.h"
#include "toolkit/sdk/internal/analytics/analytics_manager.h"
#include "toolkit/sdk/internal/analytics/attribution_manager.h"
#include "toolkit/sdk/internal/analytics/game_metrics_manager.h"

namespace AnalyticsTests {

using Drovane::Internal::Analytics::AnalyticsManager;
using Drovane::Internal::Analytics::AttributionManager;
using Drovane::Internal::Analytics::GameMetricsManager;

class AdaptersTest : public AnalyticsFixture {
protected:
    // The component is created before a test can call Initialize, so the manager finds it when it
    // builds its list.
    void SetUp() override {
        AnalyticsFixture::SetUp();
        world.CreateObject("attribution")->AddComponent<AttributionManager>();
    }
    // Throws away what Initialize itself records, so that a test can compare complete lists of
    // lines.
    void InitializeAndClear() {
        manager.Initialize();
        recorder->Clear();
    }

    // Declared before manager and therefore destroyed after it, so the attribution component
    // outlives the manager that lists it.
    engine::World world;
    AnalyticsManager manager;
};

TEST_F(AdaptersTest, AdReportsGoToBothServices) {
    InitializeAndClear();
    struct Case {
        // The reports share one signature, so a member pointer lets a single loop drive them all.
        // It passes args[0] to args[3], so each row needs four strings.
        void (AnalyticsManager::*report)(std::string_view, std::string_view, std::string_view,
                                         std::string_view);
        std::vector<std::string> args;
        std::string gameMetrics;
        std::string attribution;
    };
    const std::vector<std::string> none{"", "", "", ""};
    // The order is revenue, ad unit, country, network, as the expected attribution lines show:
    // 0.0042 ends up as af_revenue and net as af_network_name.
    const std::vector<std::string> impression{"0.0042", "unit-7", "DE", "net"};
    // The game-analytics line is the same with and without impression data. Only the attribution
    // line takes up the four values, and with none of them it carries just af_placement.
    const Case cases[] = {
        {&AnalyticsManager::BannerLoaded, none,
         R"({"sdk":"game-analytics","kind":"ad","action":"show","adType":"banner","sdkName":"default","placement":"default"})",
         R"({"sdk":"attribution","kind":"event","name":"af_ads_banner_watched","params":{"af_placement":"BANNER"}})"},
        {&AnalyticsManager::InterstitialShowed, none,
         R"({"sdk":"game-analytics","kind":"ad","action":"show","adType":"interstitial","sdkName":"default","placement":"default"})",
         R"({"sdk":"attribution","kind":"event","name":"af_ads_watched","params":{"af_placement":"INTERSTITIAL"}})"},
        {&AnalyticsManager::RewardVideoValidated, impression,
         R"({"sdk":"game-analytics","kind":"ad","action":"show","adType":"rewarded-video","sdkName":"default","placement":"default"})",
         R"({"sdk":"attribution","kind":"event","name":"af_ads_watched","params":{"af_ad_unit_identifier":"unit-7","af_country_code":"DE","af_network_name":"net","af_placement":"REWARD_VIDEO","af_revenue":"0.0042"}})"},
        {&AnalyticsManager::BannerLoaded, impression,
         R"({"sdk":"game-analytics","kind":"ad","action":"show","adType":"banner","sdkName":"default","placement":"default"})",
         R"({"sdk":"attribution","kind":"event","name":"af_ads_banner_watched","params":{"af_ad_unit_identifier":"unit-7","af_country_code":"DE","af_network_name":"net","af_placement":"BANNER","af_revenue":"0.0042"}})"},
    };
    for (const Case& c : cases) {
        recorder->Clear();
        (manager.*c.report)(c.args[0], c.args[1], c.args[2], c.args[3]);
        // Comparing the whole list also catches a report that is sent twice.
        EXPECT_EQ(Lines("game-analytics"), std::vector<std::string>{c.gameMetrics});
        EXPECT_EQ(Lines("attribution"), std::vector<std::string>{c.attribution});
    }
}

TEST_F(AdaptersTest, LevelAndCustomEventsWaitForTheGameMetricsAdapterButLaunchReportsDoNot) {
    // Before Initialize only the game-analytics adapter is listed.
    manager.LevelStarted("Level_0001");
    manager.LevelPassed("Level_0001", 3);
    manager.LevelFailed("Level_0001", 0);
    manager.CustomEvent("Early");
    manager.CustomEvent("Early", 1.0f);
    // The message is built only if the check fails, and then there is a record for front() to
    // return.
    EXPECT_TRUE(recorder->Records().empty()) << recorder->Records().front().dump();

    // These three reach game-analytics although Initialize has not run. The attribution adapter is
    // not listed yet, so only this service is compared.
    manager.ApplicationInstalled();
    manager.ApplicationSession();
    manager.BannerLoaded("", "", "", "");
    EXPECT_EQ(
        Lines("game-analytics"),
        (std::vector<std::string>{
            R"({"sdk":"game-analytics","kind":"design","id":"FirstAppLaunch"})",
            R"({"sdk":"game-analytics","kind":"design","id":"AppLaunch","value":1.0})",
            R"({"sdk":"game-analytics","kind":"ad","action":"show","adType":"banner","sdkName":"default","placement":"default"})",
        }));

    InitializeAndClear();
    // Without an amount the line has no value key, unlike AppLaunch above with its 1.0.
    manager.CustomEvent("Late");
    EXPECT_EQ(Lines("game-analytics"),
              std::vector<std::string>{R"({"sdk":"game-analytics","kind":"design","id":"Late"})"});
}

TEST_F(AdaptersTest, TheAttributionAdapterLogsTheEventsItDoesNotTake) {
    InitializeAndClear();
    // Starts after Initialize, so the two messages counted below come from the two reports, one
    // each.
    engine::LogCapture log;
    manager.LevelStarted("Level_0002");
    manager.CustomEvent("Opened", 2.0f);
    EXPECT_TRUE(recorder->Of("attribution").empty());
    EXPECT_EQ(log.Count(engine::LogType::Message), 2u);
    EXPECT_TRUE(log.Contains("not used by the attribution SDK"));
}

TEST_F(AdaptersTest, TheTrackingConsentResultGoesToAttributionOnly) {
    InitializeAndClear();
    engine::LogCapture log;
    // The status text is passed on unchanged as af_value.
    manager.SendAttResult("authorized");
    EXPECT_TRUE(recorder->Of("game-analytics").empty());
    EXPECT_EQ(
        Lines("attribution"),
        std::vector<std::string>{
            R"({"sdk":"attribution","kind":"event","name":"af_optin_att2","params":{"af_value":"authorized"}})"});
    EXPECT_EQ(log.Count(engine::LogType::Message), 1u);
}

TEST_F(AdaptersTest, InitializingTwiceListsTheAttributionAdapterOnce) {
    manager.Initialize();
    manager.Initialize();
    // The two are game metrics and attribution; a second attribution entry would make it three.
    ASSERT_EQ(manager.Adapters().size(), 2u);
    recorder->Clear();
    // A double listing would also show here, as two attribution events for one session.
    manager.ApplicationSession();
    EXPECT_EQ(recorder->Of("attribution", "event").size(), 1u);
}

TEST_F(AdaptersTest, ADestroyedAttributionAdapterIsLeftOut) {
    InitializeAndClear();
    world.Destroy(world.FindObject("attribution"));
    // Completes a frame after Destroy without letting any time pass.
    world.Tick(0.0f);
    // Initialize is not called again, so the manager has to drop the destroyed component from its
    // list by itself.
    ASSERT_EQ(manager.Adapters().size(), 1u);
    manager.ApplicationSession();
    EXPECT_TRUE(recorder->Of("attribution").empty());
    EXPECT_EQ(recorder->Of("game-analytics").size(), 1u);
}

TEST_F(AdaptersTest, TheGameMetricsSdkIsInitialisedOnce) {
    // Uses an adapter of its own and leaves manager uninitialised, so the single init record can
    // only come from this object.
    GameMetricsManager metrics;
    metrics.Initialize();
    metrics.Initialize();
    EXPECT_TRUE(metrics.IsInitialized());
    EXPECT_EQ(recorder->Of("game-analytics", "init").size(), 1u);
}

}  // namespace AnalyticsTests
