#include "toolkit/sdk/drovane_sdk.h"

#include "engine/scene/scene_object.h"
#include "toolkit/sdk/analytics/analytics_manager.h"

void DrovaneSDK::OnCreate() {
    analytics_ = sceneObject()->AddComponent<Drovane::PlexaSDK::Analytics::AnalyticsManager>();
    instance_ = this;
    Initialize();
}

void DrovaneSDK::Initialize() {
    if (Drovane::PlexaSDK::Analytics::AnalyticsManager* analytics = analytics_.Get()) analytics->Initialize();
}
