#pragma once

namespace Drovane {
class GameInfos;
class DrovaneCustomConstants;
namespace Internal::Analytics {
class AnalyticsManager;
}
}  // namespace Drovane

// What the SDK layer shares, set up on first use, in this order: the internal analytics manager,
// (the internal advertisement manager, added with the ad managers), the SDK configuration and the
// constants. A new World starts it over.
class DrovaneInternal {
public:
    static constexpr const char* kConfigurationResource = "DrovaneSettings";
    static constexpr const char* kConstantsResource = "DrovaneConstants";

    static Drovane::Internal::Analytics::AnalyticsManager& Analytics();
    // Null when the resource "DrovaneSettings" is absent.
    static Drovane::GameInfos* ConfigurationObject();
    // The resource "DrovaneConstants", or a default one when it is absent.
    static Drovane::DrovaneCustomConstants& ConfigurationConstants();
};
