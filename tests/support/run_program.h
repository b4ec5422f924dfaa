#pragma once

#include <string>

namespace sy_test {

struct ProgramResult {
    int code = -1;    // exit status, -1 when it did not exit normally
    std::string out;  // stdout and stderr together
};

// Runs the built storage-yard with a shell argument string (quote as for sh).
ProgramResult RunStorageYard(const std::string& args, const std::string& environment = "");

}  // namespace sy_test
