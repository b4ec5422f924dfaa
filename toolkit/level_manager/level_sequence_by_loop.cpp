/*
 * Maps a number to a list entry, playing the list once and then repeating its tail. The lookup is
 * a static function that takes the list and the reset index, so it depends on no members.
 */
#include "toolkit/level_manager/level_sequence_by_loop.h"

#include "engine/core/log.h"

namespace DrovaneTools::Levels {

LevelData* LevelSequenceByLoop::LoopedLevel(const Asset& sequence, const std::vector<engine::Ref<LevelData>>& levels,
                                            int resetIndex, int index) {
    const int n = static_cast<int>(levels.size());
    // Bad data would index out of the list or divide by zero; it gets no level instead.
    if (index < 0 || resetIndex < 0 || resetIndex >= n) {
        engine::Log::Error("Level sequence '" + sequence.GetName() + "' has no level " + std::to_string(index) +
                               " (" + std::to_string(n) + " levels, reset index " + std::to_string(resetIndex) + ")",
                           &sequence);
        return nullptr;
    }
    if (index < n) return levels[static_cast<size_t>(index)].Get();
    // With 5 levels and reset index 2 the tail has 3 entries: numbers 5, 6 and 7 give entries 2, 3
    // and 4, and 8 gives entry 2 again.
    return levels[static_cast<size_t>(resetIndex + (index - n) % (n - resetIndex))].Get();
}

LevelData* LevelSequenceByLoop::GetLevel(int index) {
    return LoopedLevel(*this, m_levelsData, m_resetIndex, index);
}

std::vector<SceneLevelData*> LevelSequenceByLoop::GetSceneLevelsData() const {
    return SceneLevelsOf(m_levelsData);
}

}  // namespace DrovaneTools::Levels

SY_REGISTER_TYPE(DrovaneTools::Levels::LevelSequenceByLoop);
