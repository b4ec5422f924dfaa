#pragma once

#include <string>

namespace engine {

// The application's persistent data folder (preferences, save files, the analytics journal).
// The program sets it at start-up from --data-dir or the platform's per-user folder.
class DataFolder {
public:
    static const std::string& Path() { return path_; }
    static void Set(std::string path) { path_ = std::move(path); }
    // Path() joined with a file name.
    static std::string File(const std::string& name) { return path_.empty() ? name : path_ + "/" + name; }

private:
    static inline std::string path_ = ".";
};

}  // namespace engine
