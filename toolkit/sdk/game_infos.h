/*
 * Holds the SDK configuration as plain data: one asset with general game fields and two records of
 * the same shape, one for iOS and one for Android. The two Reflect functions tie data names to
 * members, and the asset's own one nests the records. Readers go through
 * GetConfigurationForCurrentPlatform, so that they need no platform test of their own.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/data/asset.h"
#include "engine/data/reflection.h"

namespace Drovane {

// The identifiers of the outside SDKs on one platform. The keys are secrets: never log them.
struct GameConfiguration {
    std::string socialAppId;
    std::string gameMetricsGameKey;
    std::string gameMetricsSecretKey;
    std::string mediationAppId;
    std::string mediationAppName;
    std::string rewardedVideoAdUnitId;
    std::string interstitialAdUnitId;
    std::string bannerAdUnitId;
    std::string attributionKey;
    std::string attributionAppId;
    std::string crossPromoBundle;
    std::vector<std::string> buildToolingIds;  // read by the build tooling only

    // The strings are the names used in the data and are independent of the C++ names: renaming a
    // member is harmless to existing data while its string stays the same. A new member needs a
    // line here to take part in reflection.
    static void Reflect(engine::TypeBuilder<GameConfiguration>& t) {
        t.Field("socialAppId", &GameConfiguration::socialAppId)
            .Field("gameMetricsGameKey", &GameConfiguration::gameMetricsGameKey)
            .Field("gameMetricsSecretKey", &GameConfiguration::gameMetricsSecretKey)
            .Field("mediationAppId", &GameConfiguration::mediationAppId)
            .Field("mediationAppName", &GameConfiguration::mediationAppName)
            .Field("rewardedVideoAdUnitId", &GameConfiguration::rewardedVideoAdUnitId)
            .Field("interstitialAdUnitId", &GameConfiguration::interstitialAdUnitId)
            .Field("bannerAdUnitId", &GameConfiguration::bannerAdUnitId)
            .Field("attributionKey", &GameConfiguration::attributionKey)
            .Field("attributionAppId", &GameConfiguration::attributionAppId)
            .Field("crossPromoBundle", &GameConfiguration::crossPromoBundle)
            .Field("buildToolingIds", &GameConfiguration::buildToolingIds);
    }
};

// The SDK configuration, loaded from the resource "DrovaneSettings".
class GameInfos : public engine::Asset {
public:
    std::string studioName;
    std::string gameName;
    std::string gameId;
    // Both records exist on each platform as direct members, so the reference handed out by
    // GetConfigurationForCurrentPlatform is valid just as long as this asset is.
    GameConfiguration iosConfiguration;
    GameConfiguration androidConfiguration;
    // Separate from the BannerHeight of DrovaneCustomConstants, which is an int with a default of
    // 168; changing one leaves the other as it was.
    float BannerHeight = 0.0f;
    std::string gameState;
    std::vector<std::string> buildToolingEntries;  // read by the build tooling only

    // The Android record on Android, the iOS record everywhere else.
    const GameConfiguration& GetConfigurationForCurrentPlatform() const;

    static void Reflect(engine::TypeBuilder<GameInfos>& t) {
        t.Field("studioName", &GameInfos::studioName)
            .Field("gameName", &GameInfos::gameName)
            .Field("gameId", &GameInfos::gameId)
            .Field("iosConfiguration", &GameInfos::iosConfiguration)
            .Field("androidConfiguration", &GameInfos::androidConfiguration)
            .Field("BannerHeight", &GameInfos::BannerHeight)
            .Field("gameState", &GameInfos::gameState)
            .Field("buildToolingEntries", &GameInfos::buildToolingEntries);
    }
};

}  // namespace Drovane
