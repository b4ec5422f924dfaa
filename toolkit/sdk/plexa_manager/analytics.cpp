#include "toolkit/sdk/plexa_manager/analytics.h"

#include <cstdlib>
#include <optional>

#include "engine/core/float_text.h"
#include "engine/scene/world_local.h"
#include "toolkit/sdk/plexa_manager/analytics_time.h"
#include "toolkit/sdk/services/analytics_services.h"

namespace DrovaneTools::PlexaManager {
namespace {

using Drovane::Services::ProgressionStatus;

struct State {
    std::map<int, Analytics::LevelEvent> levelEvents;
    // Points into levelEvents. Map nodes do not move when others are added, so it holds until its
    // own entry is erased.
    Analytics::LevelEvent* last = nullptr;
};

// Level and step objects belong to one run of the game (one World).
State& Current() {
    static engine::WorldLocal<State> state;
    return state;
}

Drovane::Services::IGameMetricsSdk& Sdk() {
    return Drovane::Services::AnalyticsServices::GameMetrics();
}

void Design(std::string id, std::optional<float> value = {}) {
    Sdk().AddDesignEvent({.id = std::move(id), .value = value});
}

void Progress(ProgressionStatus status, std::string level, std::optional<std::string> step = {}) {
    Sdk().AddProgressionEvent(
        {.status = status, .level = std::move(level), .step = std::move(step), .score = {}});
}

std::string FloatText(float value) {
    return engine::ShortestFloatText(value);
}

}  // namespace

std::string Analytics::Number4(int number) {
    // The sign is taken off before padding and put back after: -7 becomes "7", then "0007", then
    // "-0007". Widening to long long lets the lowest int be negated without overflow.
    std::string digits = std::to_string(number < 0 ? -static_cast<long long>(number) : number);
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    return number < 0 ? "-" + digits : digits;
}

std::map<int, Analytics::LevelEvent>& Analytics::levelEvents() {
    return Current().levelEvents;
}
Analytics::LevelEvent* Analytics::bLevelEvent() {
    return Current().last;
}

void Analytics::CustomEvent(std::string_view eventName) {
    Design(std::string(eventName));
}
void Analytics::CustomEvent(std::string_view eventName, float eventValue) {
    Design(std::string(eventName), eventValue);
}

Analytics::LevelEvent& Analytics::GetLevel(int index, std::string_view id) {
    // An existing level is returned as it is, so an id passed with a later call for the same index
    // is ignored.
    auto [it, added] = Current().levelEvents.try_emplace(index, index, id);
    Current().last = &it->second;
    return it->second;
}

// --- LevelEvent ----------------------------------------------------------------------------------

Analytics::LevelEvent::LevelEvent(int levelIndex, std::string_view levelId)
    : index("Level_" + Number4(levelIndex)), indexAndWorld(index) {
    if (!levelId.empty()) {
        id = "LvlId_" + std::string(levelId);
        hasId = true;
    }
}

// Affects only the ids built from indexAndWorld: for level 5 in world 2 a score goes out as
// "Score:Level_0005:World_0002", while progression, time, custom and step events keep "Level_0005"
// alone. A second call replaces the world, since the path is rebuilt from index.
void Analytics::LevelEvent::SetWorld(int worldIndex) {
    world = "World_" + Number4(worldIndex);
    indexAndWorld = index + ":" + world;
    hasWorld = true;
}

Analytics::LevelEvent::StepEvent& Analytics::LevelEvent::GetStep(int stepIndex) {
    // The step keeps a pointer back to this level, which relies on the level staying at its
    // address in the map.
    auto [it, added] = stepEvents.try_emplace(stepIndex, *this, stepIndex);
    bStepEvent = &it->second;
    return it->second;
}

void Analytics::LevelEvent::CustomEvent(std::string_view eventName) {
    Design(index + ":" + std::string(eventName));
}
void Analytics::LevelEvent::CustomEvent(std::string_view eventName, float eventValue) {
    Design(index + ":" + std::string(eventName), eventValue);
}

void Analytics::LevelEvent::ProgressionStart() {
    Progress(ProgressionStatus::Start, index);
    // A level with an id is reported twice, as two separate progressions, and the completion and
    // failure calls mirror this.
    if (hasId) Progress(ProgressionStatus::Start, id);
    sessionPlaytimeStart = AnalyticsTime::SessionPlaytime();
}

void Analytics::LevelEvent::ProgressionComplete() {
    Progress(ProgressionStatus::Complete, index);
    if (hasId) Progress(ProgressionStatus::Complete, id);
    PostTime();
}

void Analytics::LevelEvent::ProgressionFailed() {
    Progress(ProgressionStatus::Fail, index);
    if (hasId) Progress(ProgressionStatus::Fail, id);
    PostTime();
}

// Sent once per ending, under the index even when the level has an id. A start at 120 seconds and
// an end at 165 report 45; with no start the field is still 0 and the whole session's play time is
// reported.
void Analytics::LevelEvent::PostTime() {
    Design("Time:" + index, AnalyticsTime::SessionPlaytime() - sessionPlaytimeStart);
}

void Analytics::LevelEvent::Reset() {
    Design("Reset:" + index);
}
void Analytics::LevelEvent::Skip() {
    Design("Skip:" + index);
}

void Analytics::LevelEvent::Money(float value, float valueInWallet) {
    Design("ClaimableMoney:" + indexAndWorld, value);
    Design("TotalMoney:" + indexAndWorld, valueInWallet);
}

void Analytics::LevelEvent::Score(int value) {
    Design("Score:" + indexAndWorld, static_cast<float>(value));
}
void Analytics::LevelEvent::Progression(float value) {
    Design("Progression:" + indexAndWorld, value);
}

void Analytics::LevelEvent::PlayerPerformance(std::string_view name, int value) {
    PlayerPerformance(name, std::string_view(std::to_string(value)));
}
void Analytics::LevelEvent::PlayerPerformance(std::string_view name, float value) {
    PlayerPerformance(name, std::string_view(FloatText(value)));
}
// The value becomes the last part of the id and not the event's number, so each distinct value
// makes a distinct id.
void Analytics::LevelEvent::PlayerPerformance(std::string_view name, std::string_view value) {
    Design("PlayerPerformance:" + indexAndWorld + ":" + std::string(name) + ":" + std::string(value));
}

// Upgrade "Speed" at level 3, in game level 5 with no world set, gives "SpeedLvl:Level_0005:3".
void Analytics::LevelEvent::IncrementalUpgrade(std::string_view name, int level) {
    Design(std::string(name) + "Lvl:" + indexAndWorld + ":" + std::to_string(level));
}

void Analytics::LevelEvent::IncrementalOfflineReward(float value) {
    Design("OfflineReward:" + indexAndWorld, value);
}

// --- StepEvent -----------------------------------------------------------------------------------

Analytics::LevelEvent::StepEvent::StepEvent(LevelEvent& owner, int stepIndex)
    : levelEvent(&owner), index("Part_" + Number4(stepIndex)) {}

// Step 1 of level 5 gives "Level_0005:Part_0001".
std::string Analytics::LevelEvent::StepEvent::Path() const {
    return levelEvent->index + ":" + index;
}

void Analytics::LevelEvent::StepEvent::CustomEvent(std::string_view eventName) {
    Design(Path() + ":" + std::string(eventName));
}
void Analytics::LevelEvent::StepEvent::CustomEvent(std::string_view eventName, float eventValue) {
    Design(Path() + ":" + std::string(eventName), eventValue);
}

void Analytics::LevelEvent::StepEvent::ProgressionStart() {
    // Progression events carry level and step as separate fields, where design events join them
    // through Path. The level's own id is not reported for steps.
    Progress(ProgressionStatus::Start, levelEvent->index, index);
    sessionPlaytimeStart = AnalyticsTime::SessionPlaytime();
}

void Analytics::LevelEvent::StepEvent::ProgressionComplete() {
    Progress(ProgressionStatus::Complete, levelEvent->index, index);
    PostTime();
}

void Analytics::LevelEvent::StepEvent::ProgressionFailed() {
    Progress(ProgressionStatus::Fail, levelEvent->index, index);
    PostTime();
}

// Measured from the step's own start, so a step and its level are timed independently.
void Analytics::LevelEvent::StepEvent::PostTime() {
    Design("Time:" + Path(), AnalyticsTime::SessionPlaytime() - sessionPlaytimeStart);
}

void Analytics::LevelEvent::StepEvent::Reset() {
    Design("Reset:" + Path());
}
void Analytics::LevelEvent::StepEvent::Skip() {
    Design("Skip:" + Path());
}

}  // namespace DrovaneTools::PlexaManager
