/*
 * Builds a save file's path from its folder, name and extension, and checks that the parts stay
 * inside the data folder. Building the path checks nothing, so callers run the check first, as
 * SaveData does.
 */
#include "toolkit/core/save/file_configuration.h"

#include <cstdio>
#include <filesystem>

#include "engine/data/assets.h"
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

bool FileConfiguration::StaysInDataFolder(std::string& error) const {
    if (directoryMode == DirectoryMode::FullPath) return true;
    std::string folder = directory;
    // Trailing slashes are dropped for the check only, so "slots/" is tested as "slots"; a lone
    // "/" is kept and still reaches the name test.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (!folder.empty() && !engine::Assets::IsValidName(folder)) {
        error = "the save folder \"" + directory + "\" is not a folder inside the data folder";
        return false;
    }
    const std::string file = fileName + "." + fileExtension;
    if (fileName.empty() || !engine::Assets::IsValidName(file)) {
        error = "the save name \"" + file + "\" is not a file name inside the data folder";
        return false;
    }
    return true;
}

std::string FileConfiguration::GetFileIterationName(const std::string& fileName, int iteration) {
    if (iteration < 2) return fileName;
    char suffix[16];
    // Four digits is a minimum width: 12 gives "_0012" and 12345 gives "_12345".
    std::snprintf(suffix, sizeof suffix, "_%04d", iteration);
    return fileName + suffix;
}

}  // namespace DrovaneTools::Core::Save
