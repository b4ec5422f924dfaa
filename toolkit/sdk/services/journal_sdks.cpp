/*
 * Turns each reporting call on the three SDK interfaces into one Append on the shared journal,
 * with the SDK's name, a kind and the fields built by Calls. The reporting methods return nothing,
 * so a failed Append is not passed on to the caller.
 */
#include "toolkit/sdk/services/journal_sdks.h"

namespace Drovane::Services {

void JournalGameMetricsSdk::Initialize() {
    journal_->Append(kGameMetricsSdkName, "init");
}

void JournalGameMetricsSdk::AddProgressionEvent(const ProgressionEvent& event) {
    journal_->Append(kGameMetricsSdkName, "progression", Calls::Progression(event));
}

void JournalGameMetricsSdk::AddDesignEvent(const DesignEvent& event) {
    journal_->Append(kGameMetricsSdkName, "design", Calls::Design(event));
}

void JournalGameMetricsSdk::AddAdEvent(const AdEvent& event) {
    journal_->Append(kGameMetricsSdkName, "ad", Calls::Ad(event));
}

std::optional<ProgressionEvent> JournalGameMetricsSdk::LastProgression() const {
    // Reads the file rather than memory, so an event from an earlier run is found. A line still
    // queued in an open group is not in the file yet and is missed.
    const std::optional<JournalRecord> last =
        AnalyticsJournal::Last(journal_->Path(), kGameMetricsSdkName, "progression");
    return last ? Calls::ReadProgression(*last) : std::nullopt;
}

void JournalAttributionSdk::Init(std::string_view key, std::string_view appId,
                                 IAttributionConversionListener*) {
    // The listener is not kept, which is why RemoveListener has nothing to undo.
    journal_->Append(kAttributionSdkName, "init", Calls::AttributionInit(key, appId));
}

void JournalAttributionSdk::Start() {
    journal_->Append(kAttributionSdkName, "start");
}

void JournalAttributionSdk::SendEvent(std::string_view name,
                                      const std::map<std::string, std::string>& params) {
    journal_->Append(kAttributionSdkName, "event", Calls::NamedEvent(name, params));
}

void JournalSocialSdk::Init(std::function<void()> onInitComplete) {
    journal_->Append(kSocialSdkName, "init");
    // Set before the callback so that IsInitialized already answers true inside it, and set
    // whether or not the line was written.
    initialized_ = true;
    if (onInitComplete) onInitComplete();
}

void JournalSocialSdk::ActivateApp() {
    journal_->Append(kSocialSdkName, "activate");
}

}  // namespace Drovane::Services
