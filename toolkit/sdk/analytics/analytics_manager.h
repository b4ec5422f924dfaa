#pragma once

#include <string_view>

#include "engine/scene/component.h"
#include "toolkit/sdk/analytics/i_level.h"

namespace Drovane::PlexaSDK::Analytics {

// The analytics the game talks to, on the SDK root object (DrovaneSDK::Analytics()).
class AnalyticsManager final : public engine::Component {
public:
    // Initialises the internal analytics manager: the install and session reports go out.
    void Initialize();

    // One level object per distinct name for the whole run: GetLevel(3) and GetLevel("3") are the same.
    ILevel& GetLevel(int levelNumber);
    ILevel& GetLevel(std::string_view levelName);

    void LevelStarted(std::string_view levelName);
    void LevelPassed(std::string_view levelName, int score);
    void LevelFailed(std::string_view levelName, int score);
    void CustomEvent(std::string_view eventName);
    void CustomEvent(std::string_view eventName, float eventValue);
};

}  // namespace Drovane::PlexaSDK::Analytics
