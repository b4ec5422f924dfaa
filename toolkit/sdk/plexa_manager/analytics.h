#pragma once

#include <map>
#include <string>
#include <string_view>

namespace DrovaneTools::PlexaManager {

// Level and step reports straight to the game-analytics SDK (not held back before the SDK root has
// initialised), timed by the session's play time (AnalyticsTime).
//   auto& level = Analytics::GetLevel(5);
//   level.SetWorld(2);
//   level.ProgressionStart();
//   level.GetStep(1).ProgressionComplete();
class Analytics {
public:
    class LevelEvent {
    public:
        class StepEvent {
        public:
            StepEvent(LevelEvent& owner, int stepIndex);
            StepEvent(const StepEvent&) = delete;
            StepEvent& operator=(const StepEvent&) = delete;

            void CustomEvent(std::string_view eventName);
            void CustomEvent(std::string_view eventName, float eventValue);
            void ProgressionStart();
            void ProgressionComplete();
            void ProgressionFailed();
            void Reset();
            void Skip();

            LevelEvent* levelEvent;
            std::string index;  // "Part_0001"
            float sessionPlaytimeStart = 0.0f;

        private:
            std::string Path() const;  // level index + ":" + step index
            void PostTime();
        };

        LevelEvent(int levelIndex, std::string_view levelId);
        LevelEvent(const LevelEvent&) = delete;
        LevelEvent& operator=(const LevelEvent&) = delete;

        void SetWorld(int worldIndex);
        StepEvent& GetStep(int stepIndex);
        void CustomEvent(std::string_view eventName);
        void CustomEvent(std::string_view eventName, float eventValue);
        void ProgressionStart();
        void ProgressionComplete();
        void ProgressionFailed();
        void Reset();
        void Skip();
        void Money(float value, float valueInWallet);
        void Score(int value);
        void Progression(float value);
        void PlayerPerformance(std::string_view name, int value);
        void PlayerPerformance(std::string_view name, float value);
        void PlayerPerformance(std::string_view name, std::string_view value);
        void IncrementalUpgrade(std::string_view name, int level);
        void IncrementalOfflineReward(float value);

        std::string index;  // "Level_0005"
        std::string id;     // "LvlId_" + the id given to GetLevel
        bool hasId = false;
        std::string world;          // "World_0002"
        std::string indexAndWorld;  // index, or index + ":" + world after SetWorld
        bool hasWorld = false;
        std::map<int, StepEvent> stepEvents;
        StepEvent* bStepEvent = nullptr;  // the step looked up last
        float sessionPlaytimeStart = 0.0f;

    private:
        void PostTime();
    };

    static void CustomEvent(std::string_view eventName);
    static void CustomEvent(std::string_view eventName, float eventValue);
    // The level stored under `index` for this run, made on first use; a non-empty id is also
    // reported as its own progression ("LvlId_" + id).
    static LevelEvent& GetLevel(int index, std::string_view id = {});

    // "Level_" + 5 gives "Level_0005": at least four digits, more printed in full.
    static std::string Number4(int number);

    static std::map<int, LevelEvent>& levelEvents();
    static LevelEvent* bLevelEvent();  // the level looked up last
};

}  // namespace DrovaneTools::PlexaManager
