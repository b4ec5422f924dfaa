#pragma once

#include "engine/data/object_template.h"
#include "toolkit/level_manager/level_data.h"

namespace DrovaneTools::Levels {

// A level that is an object template instantiated under the level manager.
class TemplateLevelData : public LevelData {
public:
    engine::Ref<engine::ObjectTemplate> m_levelRef;  // its root holds a TemplateLevel

    static void Reflect(engine::TypeBuilder<TemplateLevelData>& t) {
        t.Base<LevelData>().Field("m_levelRef", &TemplateLevelData::m_levelRef);
    }

protected:
    void Load(LevelProgressCallback onProgress, LevelCallback onFinish) override;
    void Unload(LevelCallback onFinish) override;
};

}  // namespace DrovaneTools::Levels
