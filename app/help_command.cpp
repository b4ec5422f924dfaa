// storage-yard help [COMMAND]: the program's usage, or one command's.
#include <cstdio>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/options.h"

namespace {

// Uses exit code 2, as main does for options it cannot parse.
int Usage(const std::string& problem) {
    std::fprintf(stderr, "storage-yard help: %s\n\n%s", problem.c_str(), app::UsageText().c_str());
    return 2;
}

int RunHelp(const std::vector<std::string>& args) {
    if (args.size() > 1) return Usage("give at most one command name");
    // "help help" has to be caught here. Passed on, it would call this function with "--help",
    // which is not a command name.
    if (args.empty() || args[0] == "help") {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
    }
    const app::Command* command = app::FindCommand(args[0]);
    if (!command) return Usage("no command '" + args[0] + "'");
    // The registry holds only a one-line summary, so the full usage comes from the command's own
    // handling of --help.
    return command->run({"--help"});
}

}  // namespace

SY_APP_COMMAND(help, "help", "show this text, or a command's usage (help COMMAND)", RunHelp);
