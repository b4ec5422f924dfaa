#pragma once

#include <string>

namespace engine {

// Where the authored assets (scenes, templates, data, fonts) are read from. Set by the program or a
// test; otherwise SY_ASSETS_DIR (SY_ASSET_DIR is read too), else the source tree's assets folder the
// build was configured with, else an "assets" folder beside or above the program's folder (which
// the platform backend tells, see SetProgramFolder) or the working folder.
class AssetFolder {
public:
    static std::string Path();
    static void Set(std::string path);  // empty: found again as above
    // The folder the running program lives in; empty when the platform cannot tell.
    static void SetProgramFolder(std::string folder);
    static std::string File(const std::string& relative) { return Path() + "/" + relative; }
};

}  // namespace engine
