#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/data/resources.h"
#include "engine/prefs/prefs.h"
#include "toolkit/sdk/services/analytics_recorder.h"
#include "toolkit/sdk/services/analytics_services.h"

namespace AnalyticsTests {

using Drovane::Services::AnalyticsRecorder;
using Drovane::Services::JournalRecord;

// In-memory preferences, recorded SDKs, a wall clock that moves only when told and an empty
// resource table, all put back afterwards.
class AnalyticsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::SetStore(prefs);
        engine::Resources::SetSource(resources);
        engine::Clock::Install(&clock);
        recorder = AnalyticsRecorder::Install();
    }
    void TearDown() override {
        Drovane::Services::AnalyticsServices::UseJournal();
        engine::Clock::Install(nullptr);
        engine::Resources::SetSource(nullptr);
        engine::Prefs::SetStore(nullptr);
    }

    // The recorded calls of one SDK (and kind), as JSON text, to compare against expected lines.
    std::vector<std::string> Lines(std::string_view sdk, std::string_view kind = {}) const {
        std::vector<std::string> out;
        for (const JournalRecord& r : recorder->Of(sdk, kind))
            out.push_back(r.dump());
        return out;
    }

    std::shared_ptr<engine::MemoryPrefsStore> prefs = std::make_shared<engine::MemoryPrefsStore>();
    std::shared_ptr<engine::MemoryResourceSource> resources =
        std::make_shared<engine::MemoryResourceSource>();
    engine::ManualClock clock;
    std::shared_ptr<AnalyticsRecorder> recorder;
};

}  // namespace AnalyticsTests
