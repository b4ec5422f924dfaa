#pragma once

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace Drovane::PlexaSDK::Analytics {
class AnalyticsManager;
}

// The SDK root: the component on the "DrovaneSDK" object that SDKSetup creates before the first
// scene. When created it adds the SDK-facing managers to its object and initialises them.
class DrovaneSDK final : public engine::Component {
public:
    // Null until the SDK has been set up in this run (Drovane::SDKSetup::SetupSDK).
    static DrovaneSDK* Instance() { return instance_.Get(); }
    static Drovane::PlexaSDK::Analytics::AnalyticsManager* Analytics() { return analytics_.Get(); }
    // The SDK-facing advertisement manager and the cross-promotion component are added here with the
    // ad managers.

    // The ad managers first (once they exist), then analytics.
    void Initialize();

protected:
    void OnCreate() override;

private:
    static inline engine::Ref<DrovaneSDK> instance_;
    static inline engine::Ref<Drovane::PlexaSDK::Analytics::AnalyticsManager> analytics_;
};
