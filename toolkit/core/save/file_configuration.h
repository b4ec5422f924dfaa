#pragma once

#include <string>

#include "engine/data/reflection.h"

namespace DrovaneTools::Core::Save {

enum class DirectoryMode { RelativeToPersistentDataPath = 0, FullPath = 1 };
inline void ReflectEnum(engine::EnumBuilder<DirectoryMode>& e) {
    e.Value("RelativeToPersistentDataPath", DirectoryMode::RelativeToPersistentDataPath)
        .Value("FullPath", DirectoryMode::FullPath);
}

// Where a save file lives: a folder below the data folder (or a full path), a name and an extension.
struct FileConfiguration {
    DirectoryMode directoryMode = DirectoryMode::RelativeToPersistentDataPath;
    std::string directory;
    std::string fileName = "mySave";
    std::string fileExtension = "save";

    std::string fileDirectory() const;
    std::string GetFilePath() const;
    // With RelativeToPersistentDataPath, `directory` and the file name must name a place inside the
    // data folder (no "..", no absolute path), as asset names must; false with `error` saying why.
    // FullPath names its folder explicitly and is not checked.
    bool StaysInDataFolder(std::string& error) const;
    // "mySave" for iterations below 2, else "mySave_0002".
    static std::string GetFileIterationName(const std::string& fileName, int iteration);

    static void Reflect(engine::TypeBuilder<FileConfiguration>& t) {
        t.Field("directoryMode", &FileConfiguration::directoryMode)
            .Field("directory", &FileConfiguration::directory)
            .Field("fileName", &FileConfiguration::fileName)
            .Field("fileExtension", &FileConfiguration::fileExtension);
    }
};

}  // namespace DrovaneTools::Core::Save
