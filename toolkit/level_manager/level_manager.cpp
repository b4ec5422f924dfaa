/*
 * Turns a load request into a private copy of a level's data and starts the load on that copy.
 * Both LoadLevel overloads go through Request, which records the request and, if asked, unloads
 * the active level first; AddLevel then runs directly or from the unload's finish callback. The
 * copies stay in m_loadedLevels, which owns them, and Unload and the getters work on that list.
 */
#include "toolkit/level_manager/level_manager.h"

#include "engine/core/log.h"
#include "toolkit/level_manager/level_manager_routine_host.h"

namespace DrovaneTools::Levels {

void LevelManager::OnCreate() {
    // The base runs first, because the check below depends on which manager is the instance.
    Singleton<LevelManager>::OnCreate();
    // Made now, in the manager's scene: made later it could land in a level scene and go with it.
    if (Instance() == this) LevelManagerRoutineHost::Instance();
}

void LevelManager::LoadLevel(int index, LevelCallback onStartLoad, LevelProgressCallback onProgressLoad,
                             LevelCallback onFinishLoad, bool autoUnload) {
    Request(index, nullptr, std::move(onStartLoad), std::move(onProgressLoad), std::move(onFinishLoad), autoUnload);
}

void LevelManager::LoadLevel(LevelData* levelData, LevelCallback onStartLoad, LevelProgressCallback onProgressLoad,
                             LevelCallback onFinishLoad, bool autoUnload) {
    Request(-1, levelData, std::move(onStartLoad), std::move(onProgressLoad), std::move(onFinishLoad), autoUnload);
}

void LevelManager::Request(int index, LevelData* levelData, LevelCallback onStartLoad,
                           LevelProgressCallback onProgressLoad, LevelCallback onFinishLoad, bool autoUnload) {
    m_loadingLevelsInfo.push_back({index, std::move(onStartLoad), std::move(onProgressLoad), std::move(onFinishLoad)});
    // A copy, not a reference: the unload may finish after further requests have made the vector
    // reallocate.
    const sLoadingLevelInfos info = m_loadingLevelsInfo.back();
    engine::Ref<LevelData> data(levelData);
    if (LevelData* active = ActiveLevelData.Get(); active && autoUnload) {
        // The manager may be gone by the time the unload finishes, so the callback holds a Ref and
        // checks it.
        engine::Ref<LevelManager> self(this);
        active->UnloadLevel([self, info, data] {
            if (LevelManager* manager = self.Get()) manager->AddLevel(info, data);
        });
        return;
    }
    AddLevel(info, data);
}

void LevelManager::AddLevel(const sLoadingLevelInfos& info, engine::Ref<LevelData> levelData) {
    // Runs before the level is looked up, so a start report does not prove that a level was found.
    if (info._onStartLoad) info._onStartLoad();
    if (!m_levelSequence) return;
    // Data given by the caller takes precedence over the number.
    LevelData* source = levelData ? levelData.Get() : m_levelSequence->GetLevel(info._index);
    if (!source) return;
    // LevelData is abstract, so the copy has to be created from the source's runtime type.
    const engine::TypeInfo* type = engine::TypeRegistry::FindFor(*source);
    std::unique_ptr<engine::Asset> asset = type ? type->CreateAsset() : nullptr;
    if (!asset) {
        engine::Log::Error("Level '" + source->Id() + "' cannot be copied: its type is not registered", this);
        return;
    }
    type->CopyFields(type->Cast(*source), type->Cast(*asset), engine::CloneMap());
    asset->SetName(source->GetName());
    // The cast holds because the asset was created from the type of a LevelData; ownership passes
    // to m_loadedLevels on the next line.
    auto* copy = static_cast<LevelData*>(asset.release());
    m_loadedLevels.emplace_back(copy);
    // Started only once the list owns the copy, so the data outlives a load that finishes later.
    copy->LoadLevel(info._onProgressLoad, info._onFinishLoad);
}

void LevelManager::Unload(int index, LevelCallback onFinishUnload) {
    LevelData* wanted = m_levelSequence ? m_levelSequence->GetLevel(index) : nullptr;
    if (!wanted) return;
    for (const auto& loaded : m_loadedLevels)
        if (loaded->Id() == wanted->Id()) {
            loaded->UnloadLevel(std::move(onFinishUnload));
            return;
        }
}

std::vector<LevelData*> LevelManager::GetAllLoadedLevelData() const {
    std::vector<LevelData*> out;
    // The pointers are borrowed from the manager and include levels that have since been unloaded.
    for (const auto& loaded : m_loadedLevels)
        out.push_back(loaded.get());
    return out;
}

LevelData* LevelManager::GetLoadedLevelDataAt(int i) const {
    if (i < 0 || i >= static_cast<int>(m_loadedLevels.size())) return nullptr;
    return m_loadedLevels[static_cast<size_t>(i)].get();
}

}  // namespace DrovaneTools::Levels

SY_REGISTER_TYPE(DrovaneTools::Levels::LevelManager);
