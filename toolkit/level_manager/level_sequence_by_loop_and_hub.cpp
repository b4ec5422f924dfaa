/*
 * Adds a hub to the looping sequence by answering negative numbers before the base, which would
 * log them as errors. An unset hub gives null without a log.
 */
#include "toolkit/level_manager/level_sequence_by_loop_and_hub.h"

namespace DrovaneTools::Levels {

LevelData* LevelSequenceByLoopAndHub::GetLevel(int index) {
    if (index < 0) return m_hubData.Get();
    return LevelSequenceByLoop::GetLevel(index);
}

std::vector<SceneLevelData*> LevelSequenceByLoopAndHub::GetSceneLevelsData() const {
    // The hub goes first, so it leads the result when it is a scene level.
    std::vector<engine::Ref<LevelData>> entries{m_hubData};
    entries.insert(entries.end(), m_levelsData.begin(), m_levelsData.end());
    return SceneLevelsOf(entries);
}

}  // namespace DrovaneTools::Levels

SY_REGISTER_TYPE(DrovaneTools::Levels::LevelSequenceByLoopAndHub);
