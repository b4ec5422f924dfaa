#pragma once

#include <map>

#include "toolkit/level_manager/level_sequence.h"

namespace DrovaneTools::Levels {

// Levels drawn from steps: each loop serves the numbers from its m_levelMin on, cycling through its
// steps; each step plays its levels in an order shuffled by the seed, a new order on every pass.
// The same seed gives the same levels, and a number keeps its level once asked for.
class LevelSequenceByLoopAndStep : public LevelSequence {
public:
    struct Step {
        std::vector<engine::Ref<LevelData>> m_levels;
        // Null when the step has no levels.
        LevelData* GetLevel(int index, int seed) const;
        static void Reflect(engine::TypeBuilder<Step>& t) { t.Field("m_levels", &Step::m_levels); }
    };
    struct Loop {
        int m_levelMin = 0;  // the first level number the loop serves
        std::vector<Step> m_steps;
        LevelData* GetLevel(int index, int seed) const;
        static void Reflect(engine::TypeBuilder<Loop>& t) {
            t.Field("m_levelMin", &Loop::m_levelMin).Field("m_steps", &Loop::m_steps);
        }
    };

    engine::Ref<LevelData> m_defaultlevel;
    int m_seed = 0;
    std::vector<Loop> m_loops;

    LevelData* GetLevel(int index) override;
    std::vector<SceneLevelData*> GetSceneLevelsData() const override;

    // The entries in a seeded order: one draw a from a generator seeded with seed; the first entry
    // first, then repeatedly the entry at a mod (the number left).
    static std::vector<engine::Ref<LevelData>> ShuffleOrdered(std::vector<engine::Ref<LevelData>> list, int seed);

    static void Reflect(engine::TypeBuilder<LevelSequenceByLoopAndStep>& t) {
        t.Base<LevelSequence>()
            .Field("m_defaultlevel", &LevelSequenceByLoopAndStep::m_defaultlevel)
            .Field("m_seed", &LevelSequenceByLoopAndStep::m_seed)
            .Field("m_loops", &LevelSequenceByLoopAndStep::m_loops);
    }

private:
    std::map<int, engine::Ref<LevelData>> m_cachedLevels;
    engine::Ref<LevelData> m_cachedLevel;  // the level handed out last
};

}  // namespace DrovaneTools::Levels
