/*
 * Picks a level in three stages: the number selects a loop, its distance from the loop's start
 * selects a step, and a seeded shuffle of that step's levels selects the entry. The choice depends
 * only on the number, the seed and the lists, so it can be repeated. GetLevel caches what it
 * finds, and numbers below every loop are first raised into the first one.
 */
#include "toolkit/level_manager/level_sequence_by_loop_and_step.h"

#include <random>

#include "engine/core/log.h"

namespace DrovaneTools::Levels {
namespace {

// Rounds down where C++ division rounds toward zero: -1 by 3 gives -1, not 0. FloorMod then gives
// 2, so for a positive divisor it is a valid index even for negative numbers.
int FloorDiv(int a, int b) {
    const int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int FloorMod(int a, int b) {
    return a - FloorDiv(a, b) * b;
}

}  // namespace

std::vector<engine::Ref<LevelData>> LevelSequenceByLoopAndStep::ShuffleOrdered(std::vector<engine::Ref<LevelData>> list,
                                                                               int seed) {
    std::vector<engine::Ref<LevelData>> out;
    if (list.empty()) return out;
    // mt19937's output is fixed by the standard, so an order is the same on every platform.
    std::mt19937 generator(static_cast<uint32_t>(seed));
    // One draw serves every pick, reduced by the shrinking size. The first entry keeps its place:
    // A, B, C, D with a draw of 7 becomes A, C, D, B.
    const uint32_t a = generator();
    out.push_back(list.front());
    list.erase(list.begin());
    while (!list.empty()) {
        const size_t at = a % list.size();
        out.push_back(list[at]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return out;
}

LevelData* LevelSequenceByLoopAndStep::Step::GetLevel(int index, int seed) const {
    const int n = static_cast<int>(m_levels.size());
    if (n == 0) return nullptr;
    // Each run of n numbers shares one order, and the next run gets the next seed. With 4 levels
    // and seed 5, number 9 uses seed 7 and position 1.
    const auto order = ShuffleOrdered(m_levels, seed + FloorDiv(index, n));
    return order[static_cast<size_t>(FloorMod(index, n))].Get();
}

LevelData* LevelSequenceByLoopAndStep::Loop::GetLevel(int index, int seed) const {
    if (m_steps.empty()) return nullptr;
    // Steps take turns from m_levelMin on: with a start of 10 and 3 steps, number 14 uses step 1.
    const Step& step = m_steps[static_cast<size_t>(FloorMod(index - m_levelMin, static_cast<int>(m_steps.size())))];
    return step.GetLevel(index, seed);
}

LevelData* LevelSequenceByLoopAndStep::GetLevel(int index) {
    // A cached number keeps its level and skips the shuffle, even if the loops or the seed have
    // changed since.
    if (auto it = m_cachedLevels.find(index); it != m_cachedLevels.end()) return m_cachedLevel = it->second;
    // Searched from the back, so the last listed loop that starts at or below the number wins; the
    // loops need to be in ascending order of m_levelMin.
    for (auto loop = m_loops.rbegin(); loop != m_loops.rend(); ++loop) {
        if (loop->m_levelMin > index) continue;
        LevelData* level = loop->GetLevel(index, m_seed);
        if (!level) {
            engine::Log::Error("Level sequence '" + GetName() + "': the loop from level " +
                                   std::to_string(loop->m_levelMin) + " has no level for " + std::to_string(index),
                               this);
            return nullptr;
        }
        m_cachedLevels[index] = level;
        return m_cachedLevel = level;
    }
    if (m_loops.empty()) return m_cachedLevel = m_defaultlevel;

    // Below every loop: the first loop's level for the number raised by whole rounds of its steps.
    const Loop& first = m_loops.front();
    const int steps = static_cast<int>(first.m_steps.size());
    if (steps == 0) {
        // Raising by zero steps would never reach the loop.
        engine::Log::Error("Level sequence '" + GetName() + "': the first loop has no steps for level " +
                               std::to_string(index),
                           this);
        return nullptr;
    }
    // The division rounds up, giving the smallest number in the loop that is whole rounds away: 2
    // with a start of 10 and 3 steps becomes 11.
    const int raised = index + ((first.m_levelMin - index + steps - 1) / steps) * steps;
    LevelData* level = first.GetLevel(raised, m_seed);
    if (!level) {
        engine::Log::Error("Level sequence '" + GetName() + "': a step of the first loop has no levels", this);
        return nullptr;
    }
    m_cachedLevels.emplace(raised, level);
    return m_cachedLevel = level;
}

std::vector<SceneLevelData*> LevelSequenceByLoopAndStep::GetSceneLevelsData() const {
    // The default level comes first; levels shared between steps are reduced to one entry by
    // SceneLevelsOf.
    std::vector<engine::Ref<LevelData>> entries{m_defaultlevel};
    for (const Loop& loop : m_loops)
        for (const Step& step : loop.m_steps)
            entries.insert(entries.end(), step.m_levels.begin(), step.m_levels.end());
    return SceneLevelsOf(entries);
}

}  // namespace DrovaneTools::Levels

SY_REGISTER_TYPE(DrovaneTools::Levels::LevelSequenceByLoopAndStep);
