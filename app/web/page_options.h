#pragma once

#include <string>
#include <vector>

namespace app {

// The page's address query (?autoplay=1&seed=7&levels=2) as the program's own flags, so the page
// and the desktop understand and refuse the same things. Flags that belong to the platform (the
// window, the data folder) are refused; keys the game does not know (a link's tracking tags) are
// left out and named in `ignored`.
struct PageArguments {
    std::vector<std::string> args;
    std::vector<std::string> ignored;
    std::string error;
};
PageArguments ArgumentsFromQuery(const std::string& query);

}  // namespace app
