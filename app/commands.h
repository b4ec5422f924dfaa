#pragma once

#include <string>
#include <vector>

namespace app {

// A developer sub-command of storage-yard ("storage-yard prefs list"). Each lives in its own .cpp
// under app/ and registers itself with SY_APP_COMMAND; main dispatches on the first argument.
struct Command {
    const char* name;
    const char* summary;                               // one line for --help
    int (*run)(const std::vector<std::string>& args);  // args after the command name; returns the exit code
};

bool RegisterCommand(const Command& command);
const Command* FindCommand(const std::string& name);
const std::vector<Command>& Commands();

// The data folder: --data-dir when given, else the platform's per-user folder for the game.
// Created if missing. Removes "--data-dir DIR" from args.
std::string TakeDataDir(std::vector<std::string>& args, std::string& error);
std::string DefaultDataDir();
// Where DefaultDataDir is, for the usage text; unlike DefaultDataDir it creates nothing.
std::string DefaultDataDirDescription();

// Empty when everything this run wrote reached the data folder; else a line for stderr naming the
// folder, each file and the reason, for a run that then exits 1.
std::string UnsavedDataMessage();

}  // namespace app

#define SY_APP_COMMAND(id, name, summary, fn) \
    [[maybe_unused]] static const bool sy_app_command_##id = ::app::RegisterCommand({name, summary, fn})
