#include "app/commands.h"

#include <cstdlib>

#include "engine/backends/sdl/sdl_paths.h"

// The desktop's per-user folder; the browser build has one of its own.
namespace app {

std::string DefaultDataDir() {
    std::string path = engine::SdlPaths::UserDataFolder("Drovane", "StorageYard");
    return path.empty() ? "storage-yard-data" : path;
}

std::string DefaultDataDirDescription() {
#ifdef __linux__
    // The folder UserDataFolder picks on Linux.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/Drovane/StorageYard";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/Drovane/StorageYard";
#endif
    return "the per-user data folder for Drovane/StorageYard";
}

}  // namespace app
