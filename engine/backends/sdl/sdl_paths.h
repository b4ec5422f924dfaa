#pragma once

#include <string>

namespace engine {

// The folders that only the platform knows: where the program was installed and where it may keep
// the user's data (the app's internal storage on phones).
class SdlPaths {
public:
    // Empty when the platform cannot tell.
    static std::string ProgramFolder();
    // Created when missing; empty when the platform has none.
    static std::string UserDataFolder(const std::string& organisation, const std::string& application);
};

}  // namespace engine
