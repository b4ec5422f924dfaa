#pragma once

#include <string>

#include "toolkit/core/save/serialization_manager.h"

namespace DrovaneTools::Core::Save {

void DeleteSaveFileAt(const std::string& filePath);

template <class T>
class SaveManager {
public:
    static bool Save(const T& data, const std::string& filePath,
                     SerializationManager::ExistingFileResolveMode mode) {
        return SerializationManager::SaveToJson(data, filePath, mode);
    }
    static bool LoadTo(T& data, const std::string& filePath) {
        return SerializationManager::OverwriteFromJson(data, filePath);
    }
    // Logs "[Save] Error deleting the file at <path>" when an existing file cannot be removed.
    static void DeleteSaveFile(const std::string& filePath) { DeleteSaveFileAt(filePath); }
};

}  // namespace DrovaneTools::Core::Save
