/*
 * Keeps the calls made to the three outside SDKs in one in-memory list, so a test can check what
 * was sent and in what order. The reporting methods shape their arguments with the Calls helpers
 * and pass them to Add, which appends to records_. Of and LastProgression search that same list,
 * so after Clear they find nothing.
 */
#include "toolkit/sdk/services/analytics_recorder.h"

#include "toolkit/sdk/services/analytics_services.h"

namespace Drovane::Services {

std::shared_ptr<AnalyticsRecorder> AnalyticsRecorder::Install() {
    auto recorder = std::make_shared<AnalyticsRecorder>();
    // One object fills all three slots, so calls to different SDKs end up in one common order.
    AnalyticsServices::Install(recorder, recorder, recorder);
    return recorder;
}

std::vector<JournalRecord> AnalyticsRecorder::Of(std::string_view sdk, std::string_view kind) const {
    std::vector<JournalRecord> out;
    // An empty kind matches every kind. Matches are copied out, so the result outlives a later
    // Clear.
    for (const JournalRecord& r : records_)
        if (r["sdk"] == sdk && (kind.empty() || r["kind"] == kind)) out.push_back(r);
    return out;
}

void AnalyticsRecorder::Add(std::string_view sdk, std::string_view kind, const JournalRecord& fields) {
    records_.push_back(MakeCall(sdk, kind, fields));
}

void AnalyticsRecorder::Initialize() {
    Add(kGameMetricsSdkName, "init");
}
void AnalyticsRecorder::AddProgressionEvent(const ProgressionEvent& event) {
    Add(kGameMetricsSdkName, "progression", Calls::Progression(event));
}
std::optional<ProgressionEvent> AnalyticsRecorder::LastProgression() const {
    // Searches from the newest record back and stops at the first progression; if ReadProgression
    // gets nothing from it, older ones are not tried.
    for (auto it = records_.rbegin(); it != records_.rend(); ++it)
        if ((*it)["sdk"] == kGameMetricsSdkName && (*it)["kind"] == "progression")
            return Calls::ReadProgression(*it);
    return std::nullopt;
}
void AnalyticsRecorder::AddDesignEvent(const DesignEvent& event) {
    Add(kGameMetricsSdkName, "design", Calls::Design(event));
}
void AnalyticsRecorder::AddAdEvent(const AdEvent& event) {
    Add(kGameMetricsSdkName, "ad", Calls::Ad(event));
}

void AnalyticsRecorder::Init(std::string_view key, std::string_view appId,
                             IAttributionConversionListener* listener) {
    attributionKey_ = std::string(key);
    listener_ = listener;
    Add(kAttributionSdkName, "init", Calls::AttributionInit(key, appId));
}
void AnalyticsRecorder::RemoveListener(IAttributionConversionListener* listener) {
    // A late removal by an earlier listener leaves its successor registered.
    if (listener_ == listener) listener_ = nullptr;
}
void AnalyticsRecorder::Start() {
    Add(kAttributionSdkName, "start");
}
void AnalyticsRecorder::SendEvent(std::string_view name, const std::map<std::string, std::string>& params) {
    Add(kAttributionSdkName, "event", Calls::NamedEvent(name, params));
}

void AnalyticsRecorder::Init(std::function<void()> onInitComplete) {
    Add(kSocialSdkName, "init");
    // Set before the callback, which may ask IsInitialized. With socialInitSucceeds false the
    // callback still runs, and finds false.
    socialInitialized_ = socialInitSucceeds;
    if (onInitComplete) onInitComplete();
}
void AnalyticsRecorder::ActivateApp() {
    Add(kSocialSdkName, "activate");
}

}  // namespace Drovane::Services
