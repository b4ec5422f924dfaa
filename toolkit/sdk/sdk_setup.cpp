/*
 * Builds three scene objects in a fixed order (attribution, SDK root, game metrics) and marks each
 * to outlive scene loads.
 */
#include "toolkit/sdk/sdk_setup.h"

#include "toolkit/sdk/drovane_sdk.h"
#include "toolkit/sdk/internal/analytics/attribution_manager.h"
#include "toolkit/sdk/services/game_metrics_sdk_host.h"

namespace Drovane {

void SDKSetup::SetupSDK(engine::World& world) {
    // The root's name alone decides: once it is found, neither of the other two objects is looked
    // for or created.
    if (world.FindObject(MainObjectName)) return;
    // The attribution adapter must exist before the root initialises analytics, which looks it up.
    engine::SceneObject* attribution = world.CreateObject(AttributionObjectName);
    attribution->AddComponent<Internal::Analytics::AttributionManager>();
    attribution->KeepAcrossSceneLoads();

    engine::SceneObject* root = world.CreateObject(MainObjectName);
    root->KeepAcrossSceneLoads();
    root->AddComponent<DrovaneSDK>();

    engine::SceneObject* gameMetrics = world.CreateObject(GameMetricsObjectName);
    gameMetrics->AddComponent<Services::GameMetricsSdkHost>();
    gameMetrics->KeepAcrossSceneLoads();
}

}  // namespace Drovane
