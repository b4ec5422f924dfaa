#pragma once

#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/data/asset.h"
#include "engine/data/reflection.h"

namespace DrovaneTools::Levels {

class Level;

using LevelCallback = std::function<void()>;
using LevelProgressCallback = std::function<void(float progress)>;

// Knows how to load and unload one playable level. The manager loads a copy of the authored asset,
// so the shared asset never holds a live level.
class LevelData : public engine::Asset {
public:
    const std::string& Id() const { return m_id; }
    // The live level this data created, or null.
    engine::Ref<DrovaneTools::Levels::Level> Level;

    void LoadLevel(LevelProgressCallback onProgress, LevelCallback onFinish) {
        Load(std::move(onProgress), std::move(onFinish));
    }
    void UnloadLevel(LevelCallback onFinish) { Unload(std::move(onFinish)); }

    static void Reflect(engine::TypeBuilder<LevelData>& t) { t.Field("m_id", &LevelData::m_id); }

protected:
    LevelData() = default;
    virtual void Load(LevelProgressCallback onProgress, LevelCallback onFinish) = 0;
    virtual void Unload(LevelCallback onFinish) = 0;

    std::string m_id;
};

}  // namespace DrovaneTools::Levels
