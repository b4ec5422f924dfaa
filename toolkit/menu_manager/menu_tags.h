#pragma once

#include <memory>
#include <string>
#include <vector>

namespace DrovaneTools::Menus {

// The process-wide tag list of the menu-authoring tools, kept in a text file (one tag per line).
// Nothing at run time creates it; MenuManager::MenusTags prefers it when it exists.
class MenuTags {
public:
    explicit MenuTags(std::vector<std::string> tags) : Tags(std::move(tags)) {}

    std::vector<std::string> Tags;

    static MenuTags* Instance() { return instance_.get(); }
    static bool Exists() { return instance_ != nullptr; }
    // The data folder followed by "/DrovaneTools/MenuManager/Tags.txt", fixed up for the platform.
    static std::string SaveMenuTagsPath();

    // Instance = the tags, written to the file (replacing it). False, with an error logged, when the
    // file cannot be written; Instance is set either way.
    static bool Create(std::vector<std::string> tags);
    // The file's lines when it exists, else Create(defaultTags).
    static bool CreateFromLoad(const std::vector<std::string>& defaultTags);
    static void Clear() { instance_.reset(); }

private:
    static inline std::unique_ptr<MenuTags> instance_;
};

}  // namespace DrovaneTools::Menus
