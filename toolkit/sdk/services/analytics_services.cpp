#include "toolkit/sdk/services/analytics_services.h"

#include "toolkit/sdk/services/journal_sdks.h"

namespace Drovane::Services {
namespace {

struct Installed {
    std::shared_ptr<AnalyticsJournal> journal;
    std::shared_ptr<IGameMetricsSdk> gameMetrics;
    std::shared_ptr<IAttributionSdk> attribution;
    std::shared_ptr<ISocialSdk> social;
};

Installed& State() {
    static Installed state;
    return state;
}

std::shared_ptr<AnalyticsJournal> Journal() {
    Installed& s = State();
    if (!s.journal) s.journal = std::make_shared<AnalyticsJournal>();
    return s.journal;
}

}  // namespace

IGameMetricsSdk& AnalyticsServices::GameMetrics() {
    Installed& s = State();
    // Built on first use, and again after Install has put null here. Do not keep the returned
    // reference across an Install, which may release the object.
    if (!s.gameMetrics) s.gameMetrics = std::make_shared<JournalGameMetricsSdk>(Journal());
    return *s.gameMetrics;
}

IAttributionSdk& AnalyticsServices::Attribution() {
    Installed& s = State();
    if (!s.attribution) s.attribution = std::make_shared<JournalAttributionSdk>(Journal());
    return *s.attribution;
}

ISocialSdk& AnalyticsServices::Social() {
    Installed& s = State();
    if (!s.social) s.social = std::make_shared<JournalSocialSdk>(Journal());
    return *s.social;
}

void AnalyticsServices::Install(std::shared_ptr<IGameMetricsSdk> gameMetrics,
                                std::shared_ptr<IAttributionSdk> attribution,
                                std::shared_ptr<ISocialSdk> social) {
    Installed& s = State();
    s.gameMetrics = std::move(gameMetrics);
    s.attribution = std::move(attribution);
    s.social = std::move(social);
}

AnalyticsServices::Together::Together() {
    Journal()->BeginGroup();
}

AnalyticsServices::Together::~Together() {
    Journal()->EndGroup();
}

void AnalyticsServices::AfterTogether(std::function<void()> then) {
    Journal()->AfterGroup(std::move(then));
}

void AnalyticsServices::CloseJournal() {
    // Looks at the slot directly instead of calling Journal(), so that quitting does not create a
    // journal just to close it.
    if (State().journal) State().journal->Close();
}

}  // namespace Drovane::Services
