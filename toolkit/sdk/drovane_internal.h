#pragma once

namespace Drovane {
class GameInfos;
class DrovaneCustomConstants;
namespace Internal::Analytics {
class AnalyticsManager;
}
namespace Internal::Advertisement {
class AdvertisementManager;
}
}  // namespace Drovane

// What the SDK layer shares, set up on first use, in this order: the internal analytics manager,
// the internal advertisement manager, the SDK configuration and the constants; then the ad backend
// the constants (or the run's --ads) name is given to the advertisement manager. A new World starts
// it over.
class DrovaneInternal {
public:
    static constexpr const char* kConfigurationResource = "DrovaneSettings";
    static constexpr const char* kConstantsResource = "DrovaneConstants";

    static Drovane::Internal::Analytics::AnalyticsManager& Analytics();
    static Drovane::Internal::Advertisement::AdvertisementManager& Advertisement();
    // Null when the resource "DrovaneSettings" is absent.
    static Drovane::GameInfos* ConfigurationObject();
    // The resource "DrovaneConstants", or a default one when it is absent.
    static Drovane::DrovaneCustomConstants& ConfigurationConstants();
};
