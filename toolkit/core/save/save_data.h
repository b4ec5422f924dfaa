#pragma once

#include <memory>
#include <string>

#include "engine/data/asset.h"
#include "toolkit/core/save/file_configuration.h"
#include "toolkit/core/save/serialization_manager.h"

namespace DrovaneTools::Core::Save {

// A record saved as one JSON file and read back into the same object. T is the concrete record,
// which declares its saved fields with Reflect (and SY_REGISTER_TYPE):
//
//   class BankSave : public SaveData<BankSave> {
//   public:
//       std::vector<Entry> entries;
//       static void Reflect(engine::TypeBuilder<BankSave>& t) { t.Field("entries", &BankSave::entries); }
//   };
//   auto save = BankSave::Create("bank");   // <data folder>/bank.save
//   save->Load(); ... save->Save();
template <class T>
class SaveData : public engine::Asset {
public:
    static constexpr const char* defaultSaveExtension = "save";
    static constexpr const char* defaultSaveSubFolder = "";

    FileConfiguration saveFileConfig;  // not saved

    static std::unique_ptr<T> Create(std::string saveName) {
        auto record = std::make_unique<T>();
        record->saveFileConfig.fileName = std::move(saveName);
        record->saveFileConfig.fileExtension = defaultSaveExtension;
        record->saveFileConfig.directory = defaultSaveSubFolder;
        record->saveFileConfig.directoryMode = DirectoryMode::RelativeToPersistentDataPath;
        return record;
    }

    // False (with an error logged) when the file could not be written; the old file is then intact.
    bool Save() {
        OnBeforeSave();
        const bool saved = CheckPath() && SerializationManager::SaveToJson(
                                              static_cast<const T&>(*this), saveFileConfig.GetFilePath(),
                                              SerializationManager::ExistingFileResolveMode::Replace);
        OnAfterSave();
        return saved;
    }

    enum class SaveResult { Saved, Unchanged, Failed };
    // As Save, but nothing is written when the record's text is `lastSaved`, the text of an earlier
    // save (a save that works sets it), so the record is made into text once, not twice.
    SaveResult SaveIfChanged(std::string& lastSaved) {
        OnBeforeSave();
        SaveResult result = SaveResult::Unchanged;
        std::string text = engine::ToJson(static_cast<const T&>(*this)).dump();
        if (text != lastSaved) {
            result = SaveResult::Failed;
            if (CheckPath() && SerializationManager::WriteRecord(text, saveFileConfig.GetFilePath(),
                                                                 SerializationManager::ExistingFileResolveMode::Replace)) {
                lastSaved = std::move(text);
                result = SaveResult::Saved;
            }
        }
        OnAfterSave();
        return result;
    }

    // Whether the file was read; when not, ResetData runs.
    bool Load() {
        OnBeforeLoad();
        const bool loaded = CheckPath() && SerializationManager::OverwriteFromJson(
                                               static_cast<T&>(*this), saveFileConfig.GetFilePath());
        if (!loaded) ResetData();
        OnAfterLoad();
        return loaded;
    }

    void DeleteFile();

    virtual void ResetData() {}
    virtual void OnBeforeSave() {}
    virtual void OnAfterSave() {}
    virtual void OnBeforeLoad() {}
    virtual void OnAfterLoad() {}

private:
    // A name that would lead outside the data folder is refused, never written or read.
    bool CheckPath() const {
        std::string error;
        if (saveFileConfig.StaysInDataFolder(error)) return true;
        engine::Log::Error("[Save] Error, " + error);
        return false;
    }
};

}  // namespace DrovaneTools::Core::Save

#include "toolkit/core/save/save_manager.h"

template <class T>
void DrovaneTools::Core::Save::SaveData<T>::DeleteFile() {
    if (CheckPath()) SaveManager<T>::DeleteSaveFile(saveFileConfig.GetFilePath());
}
