/*
 * Filters a list of level entries down to its scene levels, for the sequences' GetSceneLevelsData.
 */
#include "toolkit/level_manager/level_sequence.h"

#include <algorithm>

#include "toolkit/level_manager/scene_level_data.h"

namespace DrovaneTools::Levels {

std::vector<SceneLevelData*> LevelSequence::SceneLevelsOf(const std::vector<engine::Ref<LevelData>>& entries) {
    std::vector<SceneLevelData*> out;
    for (const auto& entry : entries)
        if (auto* scene = dynamic_cast<SceneLevelData*>(entry.Get()))
            if (std::find(out.begin(), out.end(), scene) == out.end()) out.push_back(scene);
    return out;
}

}  // namespace DrovaneTools::Levels

SY_REGISTER_TYPE(DrovaneTools::Levels::LevelSequence);
