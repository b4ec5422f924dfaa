/*
 * Builds a level by instantiating an object template inside the Load call, so onFinish runs before
 * Load returns and progress is not reported. A failure is logged and ends without onFinish. Unload
 * switches the level off, destroys its object and reports the finish in the same call.
 */
#include "toolkit/level_manager/template_level_data.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "toolkit/level_manager/level_manager.h"
#include "toolkit/level_manager/template_level.h"

namespace DrovaneTools::Levels {

void TemplateLevelData::Load(LevelProgressCallback, LevelCallback onFinish) {
    if (!m_levelRef) {
        engine::Log::Error("Template level '" + m_id + "' has no template to instantiate", this);
        return;
    }
    LevelManager* manager = LevelManager::Instance();
    engine::SceneObject* root = m_levelRef->Instantiate(manager ? manager->transform() : nullptr);
    TemplateLevel* level = root ? root->GetComponent<TemplateLevel>() : nullptr;
    if (!level) {
        // Like a scene without a level: never finishes, and leaves nothing behind.
        engine::Log::Error("Template level '" + m_id + "': the root of template '" + m_levelRef->GetName() +
                               "' holds no TemplateLevel",
                           this);
        if (root) {
            root->SetActive(false);
            engine::Destroy(root);
        }
        return;
    }
    level->LevelData = this;
    Level = level;
    if (manager) manager->ActiveLevelData = this;
    if (onFinish) onFinish();
}

void TemplateLevelData::Unload(LevelCallback onFinish) {
    // The type is spelled in full because the member Level hides the class name here. With no
    // level present, onFinish still runs.
    if (DrovaneTools::Levels::Level* level = Level.Get()) {
        level->SetActive(false);
        level->sceneObject()->SetActive(false);
        engine::Destroy(level->sceneObject());
    }
    if (onFinish) onFinish();
}

}  // namespace DrovaneTools::Levels

SY_REGISTER_TYPE(DrovaneTools::Levels::TemplateLevelData);
