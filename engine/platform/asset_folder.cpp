#include "engine/platform/asset_folder.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

std::string& Stored() {
    static std::string path;
    return path;
}

bool IsAssetFolder(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_directory(p / "fonts", ec);
}

// Walks up from `start` looking for an "assets" folder with fonts in it.
std::string SearchUp(std::filesystem::path start) {
    for (int depth = 0; depth < 6 && !start.empty(); ++depth) {
        if (IsAssetFolder(start / "assets")) return (start / "assets").string();
        if (!start.has_parent_path() || start.parent_path() == start) break;
        start = start.parent_path();
    }
    return {};
}

std::string Discover() {
    if (const char* env = std::getenv("SY_ASSETS_DIR"); env && *env) return env;
    if (const char* src = std::getenv("SY_SOURCE_DIR"); src && *src) {
        if (IsAssetFolder(std::filesystem::path(src) / "assets"))
            return (std::filesystem::path(src) / "assets").string();
    }
    if (char* base = SDL_GetBasePath()) {
        std::string found = SearchUp(base);
        SDL_free(base);
        if (!found.empty()) return found;
    }
    std::error_code ec;
    std::string found = SearchUp(std::filesystem::current_path(ec));
    if (!found.empty()) return found;
#ifdef SY_DEFAULT_ASSETS_DIR
    return SY_DEFAULT_ASSETS_DIR;  // the source tree this program was built from
#else
    return "assets";
#endif
}

}  // namespace

const std::string& AssetFolder::Path() {
    std::string& p = Stored();
    if (p.empty()) p = Discover();
    return p;
}

void AssetFolder::Set(std::string path) {
    Stored() = std::move(path);
}

}  // namespace engine
