#include "toolkit/core/save/file_configuration.h"

#include <cstdio>
#include <filesystem>

#include "engine/platform/data_folder.h"

namespace DrovaneTools::Core::Save {

std::string FileConfiguration::fileDirectory() const {
    if (directoryMode == DirectoryMode::FullPath) return directory;
    const std::filesystem::path base = engine::DataFolder::Path();
    return directory.empty() ? base.string() : (base / directory).string();
}

std::string FileConfiguration::GetFilePath() const {
    return (std::filesystem::path(fileDirectory()) / (fileName + "." + fileExtension)).string();
}

std::string FileConfiguration::GetFileIterationName(const std::string& fileName, int iteration) {
    if (iteration < 2) return fileName;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "_%04d", iteration);
    return fileName + suffix;
}

}  // namespace DrovaneTools::Core::Save
