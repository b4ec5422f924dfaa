#pragma once

#include <optional>
#include <string>

namespace Drovane::Services {

enum class ProgressionStatus { Start, Complete, Fail };
// What happened to an ad: asked for, handed to the ad SDK to show, finished (interstitial shown,
// reward earned), ended without success, refused before reaching the ad SDK, banner hidden.
enum class AdAction { Show, Request, Completed, Failed, Refused, Hide };
enum class AdType { Interstitial, RewardedVideo, Banner };

struct ProgressionEvent {
    ProgressionStatus status = ProgressionStatus::Start;
    std::string level;
    std::optional<std::string> step;  // the second progression level, when the level has parts
    std::optional<int> score;
};

struct DesignEvent {
    std::string id;
    std::optional<float> value;
};

struct AdEvent {
    AdAction action = AdAction::Show;
    AdType adType = AdType::Interstitial;
    std::string sdkName;
    std::string placement;
};

// The game-analytics service: progression, design and ad events.
class IGameMetricsSdk {
public:
    virtual ~IGameMetricsSdk() = default;
    virtual void Initialize() = 0;
    virtual void AddProgressionEvent(const ProgressionEvent& event) = 0;
    virtual void AddDesignEvent(const DesignEvent& event) = 0;
    virtual void AddAdEvent(const AdEvent& event) = 0;
    // The last progression event the service holds, where it can tell (the desktop journal reads it
    // back from its file), so that a game killed right after a report can find out on its restart
    // that the report went out. Nothing when the service cannot tell or holds none.
    virtual std::optional<ProgressionEvent> LastProgression() const { return std::nullopt; }
};

// The names the journal and the analytics command use.
const char* ProgressionStatusName(ProgressionStatus status);
const char* AdActionName(AdAction action);
const char* AdTypeName(AdType type);

}  // namespace Drovane::Services
