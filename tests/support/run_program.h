#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace sy_test {

struct ProgramResult {
    int code = -1;    // exit status, -1 when it did not exit normally
    std::string out;  // stdout and stderr together
};

// Runs the built storage-yard with a shell argument string (quote as for sh).
ProgramResult RunStorageYard(const std::string& args, const std::string& environment = "");
// The same in a window: under Xvfb when the machine has it (as a developer looks at it), else through
// the offscreen EGL driver. Leak checking is off: the software GL driver leaks at unload.
ProgramResult RunStorageYardWindowed(const std::string& args);

// The headless summary: the last line of the output that starts with "{" (its values may be objects
// themselves). Discarded (is_discarded()) when there is none or it is not JSON.
nlohmann::json SummaryLine(const std::string& out);

}  // namespace sy_test
