#pragma once

#include "toolkit/level_manager/level_sequence_by_loop.h"

namespace DrovaneTools::Levels {

// A loop sequence with a hub level, played for any negative number.
class LevelSequenceByLoopAndHub : public LevelSequenceByLoop {
public:
    engine::Ref<LevelData> m_hubData;

    LevelData* GetLevel(int index) override;
    std::vector<SceneLevelData*> GetSceneLevelsData() const override;

    static void Reflect(engine::TypeBuilder<LevelSequenceByLoopAndHub>& t) {
        t.Base<LevelSequenceByLoop>().Field("m_hubData", &LevelSequenceByLoopAndHub::m_hubData);
    }
};

}  // namespace DrovaneTools::Levels
