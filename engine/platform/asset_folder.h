#pragma once

#include <string>

namespace engine {

// Where the authored files (fonts, sprites, scenes) live. Set by the program; otherwise found from
// SY_ASSETS_DIR, SY_SOURCE_DIR/assets, or an "assets" folder beside or above the executable or
// the working folder, else the source tree's assets folder the engine was built from.
class AssetFolder {
public:
    static const std::string& Path();
    static void Set(std::string path);
    static std::string File(const std::string& relative) { return Path() + "/" + relative; }
};

}  // namespace engine
