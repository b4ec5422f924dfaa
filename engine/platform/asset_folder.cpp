/*
 * Finds the folder that assets are read from. A path given to Set wins; otherwise Discover tries
 * the environment, the configured folder, then the program's and working folders with their
 * parents.
 */
#include "engine/platform/asset_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

std::string& Stored() {
    static std::string path;
    return path;
}

std::string& ProgramFolder() {
    static std::string folder;
    return folder;
}

bool IsDirectory(const std::filesystem::path& p) {
    // With the error code overload, a path that cannot be examined counts as no directory instead
    // of throwing.
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}

// Walks up from `start` looking for an "assets" folder with fonts in it.
std::string SearchUp(std::filesystem::path start) {
    // Checks the start and at most five parents: from /a/b/c/d/e/f/g the last folder tried is
    // /a/b.
    for (int depth = 0; depth < 6 && !start.empty(); ++depth) {
        if (IsDirectory(start / "assets" / "fonts")) return (start / "assets").string();
        // The parent of a root is the root itself, so the walk must stop there.
        if (!start.has_parent_path() || start.parent_path() == start) break;
        start = start.parent_path();
    }
    return {};
}

std::string Discover() {
    // An empty variable is skipped, but a non-empty one is returned without checking that the
    // folder exists.
    for (const char* name : {"SY_ASSETS_DIR", "SY_ASSET_DIR"})
        if (const char* env = std::getenv(name); env && *env) return env;
#ifdef SY_DEFAULT_ASSET_DIR
    if (IsDirectory(SY_DEFAULT_ASSET_DIR)) return SY_DEFAULT_ASSET_DIR;
#endif
    // A program moved away from its source tree finds the folder it was shipped with.
    if (!ProgramFolder().empty()) {
        std::string found = SearchUp(ProgramFolder());
        if (!found.empty()) return found;
    }
    std::error_code ec;
    std::string found = SearchUp(std::filesystem::current_path(ec));
    return found.empty() ? std::string("assets") : found;
}

}  // namespace

std::string AssetFolder::Path() {
    // A discovered folder is not stored, so each call searches again until Set gives a path.
    const std::string& stored = Stored();
    return stored.empty() ? Discover() : stored;
}

void AssetFolder::Set(std::string path) {
    Stored() = std::move(path);
}

void AssetFolder::SetProgramFolder(std::string folder) {
    ProgramFolder() = std::move(folder);
}

}  // namespace engine
