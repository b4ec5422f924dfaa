/*
 * Builds the SDK root: both managers are added to the object and stored before Initialize starts
 * them.
 */
#include "toolkit/sdk/drovane_sdk.h"

#include "engine/scene/scene_object.h"
#include "toolkit/sdk/advertisement/advertisement_manager.h"
#include "toolkit/sdk/analytics/analytics_manager.h"

void DrovaneSDK::OnCreate() {
    advertisement_ = sceneObject()->AddComponent<Drovane::PlexaSDK::Advertisement::AdvertisementManager>();
    analytics_ = sceneObject()->AddComponent<Drovane::PlexaSDK::Analytics::AnalyticsManager>();
    // Set before Initialize, so code run by the managers' start-up can already reach Instance().
    instance_ = this;
    Initialize();
}

void DrovaneSDK::Initialize() {
    if (auto* advertisement = advertisement_.Get()) advertisement->Initialize();
    if (auto* analytics = analytics_.Get()) analytics->Initialize();
}
