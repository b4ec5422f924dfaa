#include "support/run_program.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace sy_test {

ProgramResult RunStorageYard(const std::string& args, const std::string& environment) {
    const char* binaryDir = std::getenv("SY_BINARY_DIR");
    const std::string program = std::string(binaryDir ? binaryDir : ".") + "/app/storage-yard";
    ProgramResult result;
    const std::string command =
        (environment.empty() ? "" : "env " + environment + " ") + program + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 512> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace sy_test
