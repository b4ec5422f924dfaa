/*
 * Deletes one save file; a file that does not exist is passed over silently, while a failed
 * removal is logged.
 */
#include "toolkit/core/save/save_manager.h"

#include <filesystem>

namespace DrovaneTools::Core::Save {

void DeleteSaveFileAt(const std::string& filePath) {
    std::error_code ec;
    if (!std::filesystem::exists(filePath, ec)) return;
    if (!std::filesystem::remove(filePath, ec) || ec)
        engine::Log::Error("[Save] Error deleting the file at " + filePath);
}

}  // namespace DrovaneTools::Core::Save
