/*
 * Asks SDL for the two folders and returns its answers as strings, with null becoming empty.
 */
#include "engine/backends/sdl/sdl_paths.h"

#include <SDL.h>

namespace engine {
namespace {

// SDL allocates the path, so it is freed once copied.
std::string Take(char* path) {
    if (!path) return {};
    std::string out(path);
    SDL_free(path);
    return out;
}

}  // namespace

std::string SdlPaths::ProgramFolder() {
    return Take(SDL_GetBasePath());
}

std::string SdlPaths::UserDataFolder(const std::string& organisation, const std::string& application) {
    return Take(SDL_GetPrefPath(organisation.c_str(), application.c_str()));
}

}  // namespace engine
