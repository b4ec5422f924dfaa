/*
 * Runs the toolkit's startup in throwaway worlds and compares what the analytics, attribution and
 * social services were told with the expected JSON records. The fixture's recorder holds those
 * calls in order, while the install and session marks live in the preferences, which carry over
 * from one launch to the next inside a test. A test therefore prepares preferences, resources or
 * recorder state first, launches, and reads the records afterwards. One test swaps the recorder
 * for the journal file to see when the marks are written; others look at the scene objects and
 * configuration resources.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/scene/world.h"
#include "support/temp_dir.h"
#include "tests/toolkit/sdk/analytics_fixture.h"
#include "toolkit/core/startup.h"
#include "toolkit/sdk/analytics/analytics_manager.h"
#include "toolkit/sdk/drovane_custom_constants.h"
#include "toolkit/sdk/drovane_internal.h"
#include "toolkit/sdk/drovane_sdk.h"
#include "toolkit/sdk/game_infos.h"
#include "toolkit/sdk/internal/analytics/analytics_manager.h"
#include "toolkit/sdk/internal/analytics/attribution_manager.h"
#include "toolkit/sdk/sdk_setup.h"
#include "toolkit/sdk/services/analytics_journal.h"

namespace AnalyticsTests {

using Drovane::SDKSetup;

class StartupTest : public AnalyticsFixture {
protected:
    // One launch of the app over the fixture's preferences.
    std::vector<std::string> Launch() {
        // The recorder is emptied but the preferences stay, so a second call acts as a later
        // launch. The world is local and gone on return, so the next launch builds its SDK objects
        // again instead of finding the old root.
        recorder->Clear();
        engine::World world;
        DrovaneTools::RunStartup(world);
        std::vector<std::string> out;
        for (const JournalRecord& r : recorder->Records())
            out.push_back(r.dump());
        return out;
    }
};

TEST_F(StartupTest, TheFirstLaunchReportsTheInstallAndLaterOnesOnlyTheSession) {
    EXPECT_EQ(
        Launch(),
        (std::vector<std::string>{
            R"({"sdk":"game-analytics","kind":"init"})",
            R"({"sdk":"attribution","kind":"init","hasKey":false,"appId":""})",
            R"({"sdk":"attribution","kind":"start"})",
            R"({"sdk":"game-analytics","kind":"design","id":"FirstAppLaunch"})",
            R"({"sdk":"attribution","kind":"event","name":"af_app_install2","params":{"af_install":""}})",
            R"({"sdk":"game-analytics","kind":"design","id":"AppLaunch","value":1.0})",
            R"({"sdk":"attribution","kind":"event","name":"af_app_session","params":{"af_session":""}})",
            R"({"sdk":"social","kind":"init"})",
            R"({"sdk":"social","kind":"activate"})",
        }));
    EXPECT_EQ(engine::Prefs::GetInt("AppInstalledEventFired"), 1);
    // Read with a default of 1, so an absent key counts as a first launch and 0 can only be a
    // stored value.
    EXPECT_EQ(engine::Prefs::GetInt("FirstLaunch", 1), 0);
    EXPECT_EQ(engine::Prefs::GetInt("SessionCount"), 1);

    recorder->SetSocialInitialized(false);  // a new process: the social SDK starts again
    EXPECT_EQ(
        Launch(),
        (std::vector<std::string>{
            R"({"sdk":"game-analytics","kind":"init"})",
            R"({"sdk":"attribution","kind":"init","hasKey":false,"appId":""})",
            R"({"sdk":"attribution","kind":"start"})",
            R"({"sdk":"game-analytics","kind":"design","id":"AppLaunch","value":2.0})",
            R"({"sdk":"attribution","kind":"event","name":"af_app_session","params":{"af_session":""}})",
            R"({"sdk":"social","kind":"init"})",
            R"({"sdk":"social","kind":"activate"})",
        }));
    // The stored count matches the AppLaunch value just reported: 1 after 1.0, then 2 after 2.0.
    EXPECT_EQ(engine::Prefs::GetInt("SessionCount"), 2);
}

// A journal write, with the sent marks as it found them.
struct Write {
    long lines;
    // AppInstalledEventFired, FirstLaunch and SessionCount at the moment of the write; before any
    // launch they read 0, 1 and 0.
    int installed, firstLaunch, sessions;
    bool operator==(const Write&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in Write's namespace; a
// failed comparison then prints these fields instead of raw bytes.
void PrintTo(const Write& w, std::ostream* os) {
    *os << "{" << w.lines << " lines; marks " << w.installed << ", " << w.firstLaunch << ", " << w.sessions
        << "}";
}

// Through the journal: a launch's reports reach the file in one write (one sync), and the marks that
// say they went out are written only after it, so a kill at any moment repeats them at worst.
TEST_F(StartupTest, ALaunchIsOneJournalWriteAndItsSentMarksFollowIt) {
    using Drovane::Services::AnalyticsJournal;
    using Drovane::Services::AnalyticsServices;
    const sy_test::TempDir dir;
    // The data folder is a process-wide setting, so the old path is kept and put back before the
    // test ends.
    const std::string folder = engine::DataFolder::Path();
    engine::DataFolder::Set(dir.path());
    std::vector<Write> writes;
    // Counts newlines, one per record, and reads the marks inside the callback, because by the
    // time RunStartup returns they have already moved on. It is a named delegate so that the same
    // one can be handed to Remove.
    engine::Delegate<const std::string&> seen{[&](const std::string& text) {
        writes.push_back({std::count(text.begin(), text.end(), '\n'),
                          engine::Prefs::GetInt("AppInstalledEventFired"),
                          engine::Prefs::GetInt("FirstLaunch", 1), engine::Prefs::GetInt("SessionCount")});
    }};
    AnalyticsJournal::OnWritten.Add(seen);
    for (int launch = 0; launch < 2; ++launch) {
        AnalyticsServices::UseJournal();  // a new process: fresh SDKs over the same journal
        engine::World world;
        DrovaneTools::RunStartup(world);
    }
    // The delegate holds a reference to the local `writes`, so it must be off the static event
    // before this function returns.
    AnalyticsJournal::OnWritten.Remove(seen);
    AnalyticsServices::CloseJournal();
    engine::DataFolder::Set(folder);

    // The first launch writes its 9 records while the marks still read 0, 1, 0. The second writes
    // 7, without the two install reports, and finds 1, 0, 1 left by the first. Marks stored before
    // the write would show up here one launch early.
    EXPECT_EQ(writes, (std::vector<Write>{{9, 0, 1, 0}, {7, 1, 0, 1}}));
    EXPECT_EQ(engine::Prefs::GetInt("AppInstalledEventFired"), 1);
    EXPECT_EQ(engine::Prefs::GetInt("FirstLaunch", 1), 0);
    EXPECT_EQ(engine::Prefs::GetInt("SessionCount"), 2);
    const AnalyticsJournal::Contents journal = AnalyticsJournal::Read(dir.File(AnalyticsJournal::kFileName));
    // 9 + 7 records: the second launch adds to the file and does not replace it.
    EXPECT_EQ(journal.records.size(), 16u);
    EXPECT_TRUE(journal.warnings.empty());
}

TEST_F(StartupTest, EachInstallFlagIsKeptByItsOwnAdapter) {
    // An install reported before, but the game-analytics adapter never sent its first launch.
    engine::Prefs::SetInt("AppInstalledEventFired", 1);
    // With AppInstalledEventFired set, FirstAppLaunch is not sent even though FirstLaunch was
    // never stored. AppLaunch carries 1.0 because no session has been counted yet.
    Launch();
    EXPECT_EQ(
        Lines("game-analytics", "design"),
        std::vector<std::string>{R"({"sdk":"game-analytics","kind":"design","id":"AppLaunch","value":1.0})"});

    // Install not yet reported (say, the flag was lost), first launch already sent: only attribution
    // reports the install again.
    engine::Prefs::DeleteKey("AppInstalledEventFired");
    engine::Prefs::SetInt("FirstLaunch", 0);
    Launch();
    // The one design event is this session's AppLaunch; the stored FirstLaunch of 0 holds back
    // FirstAppLaunch although the install is being reported.
    EXPECT_EQ(recorder->Of("game-analytics", "design").size(), 1u);
    // The install event goes out ahead of the session event, so it is the first one in the list.
    EXPECT_EQ(recorder->Of("attribution", "event").front()["name"], "af_app_install2");
}

TEST_F(StartupTest, TheSdkObjectsAreMadeOnceAndOutliveSceneLoads) {
    engine::World world;
    DrovaneTools::RunStartup(world);
    engine::SceneObject* root = world.FindObject(SDKSetup::MainObjectName);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(DrovaneSDK::Instance(), root->GetComponent<DrovaneSDK>());
    EXPECT_EQ(DrovaneSDK::Analytics(), root->GetComponent<Drovane::PlexaSDK::Analytics::AnalyticsManager>());
    // Objects in the persistent scene are the ones a scene load leaves in place.
    for (const char* name :
         {SDKSetup::MainObjectName, SDKSetup::AttributionObjectName, SDKSetup::GameMetricsObjectName})
        EXPECT_EQ(world.FindObject(name)->scene(), world.persistentScene()) << name;

    const size_t objects = world.ObjectCount();
    const size_t calls = recorder->Records().size();
    // Calls the setup directly, so the counts taken just before cover everything the first startup
    // made and sent.
    SDKSetup::SetupSDK(world);
    EXPECT_EQ(world.ObjectCount(), objects) << "a second setup finds the root and does nothing";
    EXPECT_EQ(recorder->Records().size(), calls) << "and reports no second session";

    // The adapters, in report order: game analytics first, attribution second.
    const auto adapters = DrovaneInternal::Analytics().Adapters();
    // Asserted, not just expected, because the next check indexes the second adapter.
    ASSERT_EQ(adapters.size(), 2u);
    EXPECT_EQ(dynamic_cast<Drovane::Internal::Analytics::AttributionManager*>(adapters[1]),
              world.FindObject(SDKSetup::AttributionObjectName)
                  ->GetComponent<Drovane::Internal::Analytics::AttributionManager>());
}

TEST_F(StartupTest, TheAttributionKeyComesFromTheConfigurationAndIsNeverRecorded) {
    // The two platform records get different keys, so the key that arrives shows which record was
    // read.
    resources->Add(DrovaneInternal::kConfigurationResource, [] {
        auto infos = std::make_unique<Drovane::GameInfos>();
        infos->iosConfiguration.attributionKey = "k3y-ios";
        infos->iosConfiguration.attributionAppId = "id-ios";
        infos->androidConfiguration.attributionKey = "k3y-android";
        return infos;
    });
    Launch();
    EXPECT_EQ(recorder->attributionKey(), "k3y-ios") << "desktop uses the iOS record";
    EXPECT_EQ(Lines("attribution", "init"),
              std::vector<std::string>{R"({"sdk":"attribution","kind":"init","hasKey":true,"appId":""})"})
        << "initialised with the key and no app id";
    // Both keys begin with "k3y", so one search finds either of them. The recorder hands out the
    // key separately, and the init record carries just the hasKey flag.
    for (const JournalRecord& r : recorder->Records())
        EXPECT_EQ(r.dump().find("k3y"), std::string::npos) << r.dump();
}

TEST_F(StartupTest, ConstantsComeFromTheirResourceOrTheDefaults) {
    {
        engine::World world;
        EXPECT_EQ(DrovaneInternal::ConfigurationObject(), nullptr);
        // Without any resource the configuration object is null, but the constants still come
        // back, filled with their defaults.
        EXPECT_EQ(DrovaneInternal::ConfigurationConstants().InterstitialDelay, 30);
        EXPECT_EQ(DrovaneInternal::ConfigurationConstants().BannerHeight, 168);
    }
    resources->Add(DrovaneInternal::kConstantsResource, [] {
        auto constants = std::make_unique<Drovane::DrovaneCustomConstants>();
        // Differs from the default of 30, so reading 45 proves the resource was used.
        constants->InterstitialDelay = 45;
        return constants;
    });
    engine::World world;
    EXPECT_EQ(DrovaneInternal::ConfigurationConstants().InterstitialDelay, 45);
}

TEST_F(StartupTest, TheAuthoredConstantsLoadAndAResourceOfTheWrongTypeIsReported) {
    engine::Resources::SetSource(nullptr);  // the assets folder
    {
        engine::World world;
        const Drovane::DrovaneCustomConstants& constants = DrovaneInternal::ConfigurationConstants();
        // The authored values equal the defaults, 30 and 168, so the numbers alone could not tell
        // the two apart; the name can.
        EXPECT_EQ(constants.GetName(), DrovaneInternal::kConstantsResource)
            << "read from the file, not the defaults";
        EXPECT_EQ(constants.InterstitialDelay, 30);
        EXPECT_EQ(constants.BannerHeight, 168);
    }
    // Registers an object of another type under the constants' name. The lookup has to report it
    // and fall back to the default height of 168.
    resources->Add(DrovaneInternal::kConstantsResource,
                   [] { return std::make_unique<Drovane::GameInfos>(); });
    engine::Resources::SetSource(resources);
    engine::LogCapture log;
    engine::World world;
    EXPECT_EQ(DrovaneInternal::ConfigurationConstants().BannerHeight, 168);
    EXPECT_TRUE(log.Contains("\"DrovaneConstants\" is not a DrovaneCustomConstants")) << log.All().size();
}

TEST_F(StartupTest, TheSocialSdkIsActivatedOnceItIsUp) {
    struct Case {
        const char* what;
        bool alreadyUp;
        bool initSucceeds;
        std::vector<std::string> calls;
        bool errorLogged;
    };
    // An SDK that is already up skips init and is activated directly; one that fails to start gets
    // no activate and leaves exactly one error in the log.
    const Case cases[] = {
        {"already up", true, true, {R"({"sdk":"social","kind":"activate"})"}, false},
        {"starts",
         false,
         true,
         {R"({"sdk":"social","kind":"init"})", R"({"sdk":"social","kind":"activate"})"},
         false},
        {"fails to start", false, false, {R"({"sdk":"social","kind":"init"})"}, true},
    };
    for (const Case& c : cases) {
        // Set again for each case, since the case before may have left the social SDK running, and
        // then no init would be recorded.
        recorder->SetSocialInitialized(c.alreadyUp);
        recorder->socialInitSucceeds = c.initSucceeds;
        // A fresh capture per case keeps an earlier case's errors out of the count.
        engine::LogCapture log;
        Launch();
        EXPECT_EQ(Lines("social"), c.calls) << c.what;
        EXPECT_EQ(log.Count(engine::LogType::Error), c.errorLogged ? 1u : 0u) << c.what;
    }
}

}  // namespace AnalyticsTests
