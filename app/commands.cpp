/*
 * Holds the list of sub-commands, settles the data folder from the arguments and words the message
 * about failed writes. Registrations add to one shared vector, which lookups then scan in order.
 */
#include "app/commands.h"

#include <filesystem>
#include <system_error>

#include "engine/platform/data_folder.h"
#include "engine/platform/write_faults.h"

namespace app {

// Built on first use, so a registration made during static initialisation finds a constructed
// vector whatever the order of the source files.
static std::vector<Command>& Registry() {
    static std::vector<Command> commands;
    return commands;
}

bool RegisterCommand(const Command& command) {
    Registry().push_back(command);
    return true;
}

// The first registered wins if two share a name. The pointer leads into the vector, so a later
// RegisterCommand can invalidate it.
const Command* FindCommand(const std::string& name) {
    for (const Command& c : Registry())
        if (name == c.name) return &c;
    return nullptr;
}

const std::vector<Command>& Commands() {
    return Registry();
}

std::string UnsavedDataMessage() {
    if (!engine::WriteFaults::Any()) return {};
    // The slash keeps a sibling such as /a/data2/x from counting as inside /a/data.
    const std::string folder = engine::DataFolder::Path() + "/";
    std::string files;
    for (const engine::WriteFaults::Fault& f : engine::WriteFaults::Current()) {
        const bool inside = f.file.compare(0, folder.size(), folder) == 0;
        files += (files.empty() ? "" : "; ") + (inside ? f.file.substr(folder.size()) : f.file) + ": " + f.reason;
    }
    return "progress could not be saved in the data folder " + engine::DataFolder::Path() + " (" + files + ")";
}

std::string TakeDataDir(std::vector<std::string>& args, std::string& error) {
    std::string dir;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--data-dir") continue;
        if (i + 1 >= args.size()) {
            error = "--data-dir needs a folder";
            return {};
        }
        dir = args[i + 1];
        // An empty name would fall back to the player's real data folder.
        if (dir.empty()) {
            error = "--data-dir needs a folder, not an empty name";
            return {};
        }
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        // Runs after the erase, so only a second flag can match: "x --data-dir d y" has become "x
        // y" here.
        for (const std::string& rest : args)
            if (rest == "--data-dir") {
                error = "--data-dir is given twice; give one folder";
                return {};
            }
        break;
    }
    if (dir.empty()) dir = DefaultDataDir();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot create the data folder '" + dir + "': " + ec.message();
        return {};
    }
    return dir;
}

}  // namespace app
