#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/sdk/services/analytics_calls.h"
#include "toolkit/sdk/services/attribution_sdk.h"
#include "toolkit/sdk/services/game_metrics_sdk.h"
#include "toolkit/sdk/services/social_sdk.h"

namespace Drovane::Services {

// The test stand-in for all three outside SDKs: records every call in memory, in the order made,
// in the journal's form without the time ({"sdk", "kind", fields...}).
class AnalyticsRecorder final : public IGameMetricsSdk, public IAttributionSdk, public ISocialSdk {
public:
    // Installs a new recorder as every outside SDK and returns it.
    static std::shared_ptr<AnalyticsRecorder> Install();

    const std::vector<JournalRecord>& Records() const { return records_; }
    // The records of one SDK, optionally of one kind.
    std::vector<JournalRecord> Of(std::string_view sdk, std::string_view kind = {}) const;
    void Clear() { records_.clear(); }

    // What the attribution SDK was given at Init (kept here only, never in a record).
    const std::string& attributionKey() const { return attributionKey_; }
    IAttributionConversionListener* attributionListener() const { return listener_; }

    // Whether the social SDK's Init succeeds.
    bool socialInitSucceeds = true;
    void SetSocialInitialized(bool initialized) { socialInitialized_ = initialized; }

    // IGameMetricsSdk
    void Initialize() override;
    void AddProgressionEvent(const ProgressionEvent& event) override;
    void AddDesignEvent(const DesignEvent& event) override;
    void AddAdEvent(const AdEvent& event) override;
    std::optional<ProgressionEvent> LastProgression() const override;
    // IAttributionSdk
    void Init(std::string_view key, std::string_view appId,
              IAttributionConversionListener* listener) override;
    void RemoveListener(IAttributionConversionListener* listener) override;
    void Start() override;
    void SendEvent(std::string_view name, const std::map<std::string, std::string>& params) override;
    // ISocialSdk
    bool IsInitialized() const override { return socialInitialized_; }
    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override;

private:
    void Add(std::string_view sdk, std::string_view kind,
             const JournalRecord& fields = JournalRecord::object());

    std::vector<JournalRecord> records_;
    std::string attributionKey_;
    IAttributionConversionListener* listener_ = nullptr;
    bool socialInitialized_ = false;
};

}  // namespace Drovane::Services
