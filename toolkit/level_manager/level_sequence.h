#pragma once

#include <vector>

#include "engine/data/asset.h"
#include "engine/data/reflection.h"
#include "toolkit/level_manager/level_data.h"

namespace DrovaneTools::Levels {

class SceneLevelData;

// Maps a level number to the level to play.
class LevelSequence : public engine::Asset {
public:
    // Null when the sequence has no level for the number (after logging why for bad data).
    virtual LevelData* GetLevel(int index) = 0;
    virtual std::vector<SceneLevelData*> GetSceneLevelsData() const = 0;

    static void Reflect(engine::TypeBuilder<LevelSequence>&) {}

protected:
    LevelSequence() = default;
    // The scene levels among the entries, in order, each once.
    static std::vector<SceneLevelData*> SceneLevelsOf(const std::vector<engine::Ref<LevelData>>& entries);
};

}  // namespace DrovaneTools::Levels
