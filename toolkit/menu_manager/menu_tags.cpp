/*
 * Moves the tag list between the static instance and its text file. Create replaces the instance
 * first and then writes it out; CreateFromLoad reads the file back, or hands the defaults to
 * Create when there is none. Either one can destroy the previous instance, so a pointer taken
 * earlier from Instance must not be kept across them.
 */
#include "toolkit/menu_manager/menu_tags.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "toolkit/menu_manager/menu_manager.h"

namespace DrovaneTools::Menus {

std::string MenuTags::SaveMenuTagsPath() {
    return MenuManager::CheckPathForPlatform(engine::DataFolder::Path() +
                                             "/DrovaneTools/MenuManager/Tags.txt");
}

bool MenuTags::Create(std::vector<std::string> tags) {
    instance_ = std::make_unique<MenuTags>(std::move(tags));
    const std::filesystem::path path = SaveMenuTagsPath();
    std::error_code ec;
    // The error code is not read here: if the folder is still missing, opening the temporary file
    // fails and that is logged.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // Written beside and renamed over, so a failed write leaves the previous list intact.
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const std::string& tag : instance_->Tags)
            out << tag << '\n';
        // Pushes buffered text out before the test, so a late write error shows in the stream
        // state.
        out.flush();
        if (!out) {
            engine::Log::Error("Unable to write menu tags to " + temporary.string());
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // The message is built before the removal below overwrites ec.
        engine::Log::Error("Unable to write menu tags to " + path.string() + ": " + ec.message());
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

bool MenuTags::CreateFromLoad(const std::vector<std::string>& defaultTags) {
    const std::string path = SaveMenuTagsPath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return Create(defaultTags);
    std::ifstream in(path);
    if (!in) {
        engine::Log::Error("Unable to read menu tags from " + path);
        return false;
    }
    std::vector<std::string> tags;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines are kept because a tag's position counts: lines "A", "", "B" leave B at
        // index 2.
        tags.push_back(std::move(line));
    }
    instance_ = std::make_unique<MenuTags>(std::move(tags));
    return true;
}

}  // namespace DrovaneTools::Menus
