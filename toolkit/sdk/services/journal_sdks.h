/*
 * Declares three SDK implementations that write to a journal handed to them instead of calling a
 * service. They keep almost no state: the journal holds the calls, and the only thing remembered
 * in memory is whether the social SDK was started. LastProgression is the one method that reads
 * back from the journal's file.
 */
#pragma once

#include <memory>

#include "toolkit/sdk/services/analytics_journal.h"
#include "toolkit/sdk/services/attribution_sdk.h"
#include "toolkit/sdk/services/game_metrics_sdk.h"
#include "toolkit/sdk/services/social_sdk.h"

namespace Drovane::Services {

// The desktop stand-ins for the outside SDKs: every call becomes a line of the analytics journal.

class JournalGameMetricsSdk final : public IGameMetricsSdk {
public:
    explicit JournalGameMetricsSdk(std::shared_ptr<AnalyticsJournal> journal)
        : journal_(std::move(journal)) {}
    void Initialize() override;
    void AddProgressionEvent(const ProgressionEvent& event) override;
    void AddDesignEvent(const DesignEvent& event) override;
    void AddAdEvent(const AdEvent& event) override;
    std::optional<ProgressionEvent> LastProgression() const override;

private:
    std::shared_ptr<AnalyticsJournal> journal_;
};

// Nothing converts on the desktop, so the listener is never called.
class JournalAttributionSdk final : public IAttributionSdk {
public:
    explicit JournalAttributionSdk(std::shared_ptr<AnalyticsJournal> journal)
        : journal_(std::move(journal)) {}
    void Init(std::string_view key, std::string_view appId,
              IAttributionConversionListener* listener) override;
    // Init does not store the listener, so there is nothing to remove.
    void RemoveListener(IAttributionConversionListener*) override {}
    void Start() override;
    void SendEvent(std::string_view name, const std::map<std::string, std::string>& params) override;

private:
    std::shared_ptr<AnalyticsJournal> journal_;
};

// Starts at once and always succeeds.
class JournalSocialSdk final : public ISocialSdk {
public:
    explicit JournalSocialSdk(std::shared_ptr<AnalyticsJournal> journal) : journal_(std::move(journal)) {}
    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override;

private:
    std::shared_ptr<AnalyticsJournal> journal_;
    // False until Init is called and never set back. It lives in memory only, so each new object
    // has to be initialised again, whatever the journal file already holds.
    bool initialized_ = false;
};

}  // namespace Drovane::Services
