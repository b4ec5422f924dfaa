#pragma once

#include <cstdlib>
#include <string>

namespace engine {

// Where the authored assets (scenes, templates, fonts) are read from: SY_ASSET_DIR when set, else
// the folder the build was configured with. Tests and packaged builds may set it explicitly.
class AssetFolder {
public:
    static std::string Path() {
        if (!path_.empty()) return path_;
        if (const char* env = std::getenv("SY_ASSET_DIR"); env && *env) return env;
#ifdef SY_DEFAULT_ASSET_DIR
        return SY_DEFAULT_ASSET_DIR;
#else
        return "assets";
#endif
    }
    static void Set(std::string path) {
        path_ = std::move(path);
    }
    static std::string File(const std::string& name) {
        return Path() + "/" + name;
    }

private:
    static inline std::string path_;
};

}  // namespace engine
