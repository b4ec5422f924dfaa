#pragma once

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace Drovane::PlexaSDK::Analytics {
class AnalyticsManager;
}
namespace Drovane::PlexaSDK::Advertisement {
class AdvertisementManager;
}

// The SDK root: the component on the "DrovaneSDK" object that SDKSetup creates before the first
// scene. When created it adds the SDK-facing managers to its object and initialises them.
class DrovaneSDK final : public engine::Component {
public:
    // Null until the SDK has been set up in this run (Drovane::SDKSetup::SetupSDK).
    static DrovaneSDK* Instance() { return instance_.Get(); }
    static Drovane::PlexaSDK::Analytics::AnalyticsManager* Analytics() { return analytics_.Get(); }
    static Drovane::PlexaSDK::Advertisement::AdvertisementManager* Advertisement() {
        return advertisement_.Get();
    }

    // The ad manager first, then analytics.
    void Initialize();

protected:
    void OnCreate() override;

private:
    static inline engine::Ref<DrovaneSDK> instance_;
    static inline engine::Ref<Drovane::PlexaSDK::Analytics::AnalyticsManager> analytics_;
    static inline engine::Ref<Drovane::PlexaSDK::Advertisement::AdvertisementManager> advertisement_;
};
