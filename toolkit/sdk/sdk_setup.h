#pragma once

#include "engine/scene/world.h"

namespace Drovane {

// Brings the SDK up before the first scene: the attribution adapter's object, the SDK root (which
// initialises analytics, so the install and session reports go out) and the game-analytics SDK's
// object, each kept across scene loads.
class SDKSetup {
public:
    static constexpr const char* MainObjectName = "DrovaneSDK";
    static constexpr const char* AttributionObjectName = "AttributionSdk";
    static constexpr const char* GameMetricsObjectName = "GameMetricsSdk";

    // Does nothing when an object named "DrovaneSDK" already exists.
    static void SetupSDK(engine::World& world);
};

}  // namespace Drovane
